#pragma once
// Small text utilities shared by the stores, the screens and the listing readers and writers.
// Texts are byte strings in one single-byte encoding; positions count bytes.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dk {

// The text without spaces (code 32) at either end; other white space stays.
std::string Trim(std::string_view text);
// The text without the character c at either end.
std::string TrimChar(std::string_view text, char c);
// The letters a to z turned into A to Z; everything else unchanged.
std::string UpperAscii(std::string_view text);
// n spaces; n is clamped to 0..255.
std::string Spaces(int n);
// A shorter text gets spaces appended up to n characters; a longer one keeps its first n.
std::string PadRight(std::string_view text, int n);
// A shorter text gets spaces put in front up to n characters; a longer one keeps its last n.
std::string PadLeft(std::string_view text, int n);
// A shorter text gets characters c put in front up to n characters; a longer one is returned
// whole, so that a number wider than its column is never shown wrong.
std::string PadLeftWith(std::string_view text, int n, char c);
// The first n characters (the whole text when shorter; empty for n <= 0).
std::string Left(std::string_view text, int n);
// The last n characters (the whole text when shorter; empty for n <= 0).
std::string Right(std::string_view text, int n);
// count characters from the 1-based position from; empty when from is past the end.
std::string Mid(std::string_view text, int from, int count);
// True when text is an optional sign followed by one or more decimal digits and nothing else.
bool IsDecimalInteger(std::string_view text);
// The text as a number of decimal digits only (no sign, no spaces); nullopt when it is not one or
// does not fit an int.
std::optional<int> DigitsValue(std::string_view text);
// The trimmed text as a decimal integer (optional sign); 0 when it is not one or overflows.
int64_t IntegerOf(std::string_view text);
// The part of source before the first c, trimmed; source loses that part and the c. Without a
// c in source: the whole source trimmed, and source becomes empty.
std::string TakeField(std::string& source, char c);
// As TakeField with a separator of any length (an empty separator takes the whole source).
std::string TakeFieldText(std::string& source, std::string_view separator);

// The text made a plain file name that stays in the folder it is put in: "/", "\\", "..",
// control characters and the characters Windows and FAT drives refuse (< > : " | ? *) each become
// "_", and a lone "." becomes "_". fallback when the text is empty or only spaces.
std::string PlainFileName(std::string_view text, std::string_view fallback);

}  // namespace dk
