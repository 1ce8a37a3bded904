/*
 * Pins the byte layout of the fixed-size storage records against images drawn by hand at literal
 * offsets. Each per-record test fills a record, draws the same values into an image and passes
 * both to one shared check, which tests encoding and decoding separately, so that matching
 * mistakes in the two cannot cancel out as they could in a round trip. The other tests cover
 * number extremes, texts at and beyond their capacity, default records and reserved bytes. Because
 * the offsets are literals, moving a field in a layout needs the same move in its drawing.
 */
#include "storage/record_layout.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace dk {
namespace {

// A slot written out by hand from the offsets of the record layouts, on a background of fill
// bytes. Texts get their length byte and characters only, so the bytes after them keep the fill.
class SlotImage {
 public:
  SlotImage(size_t size, unsigned char fill) : m_bytes(size, static_cast<char>(fill)) {}

  // The value goes through the unsigned type of its own width, so a negative number becomes its
  // two's complement pattern: -7 is stored as F9 FF FF FF.
  SlotImage& Int32(size_t at, int32_t value) { return Put(at, static_cast<uint32_t>(value), 4); }
  SlotImage& Int64(size_t at, int64_t value) { return Put(at, static_cast<uint64_t>(value), 8); }
  SlotImage& Byte(size_t at, uint8_t value) { return Put(at, value, 1); }
  SlotImage& Float64(size_t at, double value) { return Put(at, std::bit_cast<uint64_t>(value), 8); }
  // The length must fit the single byte in front of the characters, so a text drawn here may have
  // at most 255 of them.
  SlotImage& Text(size_t at, std::string_view text) {
    return Byte(at, static_cast<uint8_t>(text.size())).Raw(at + 1, text);
  }
  SlotImage& Raw(size_t at, std::string_view bytes) {
    // Replacing as many bytes as are inserted keeps the image size and every later offset. A text
    // running past the end would lengthen the image instead, which then shows up as a size
    // mismatch.
    m_bytes.replace(at, bytes.size(), bytes);
    return *this;
  }
  const std::string& Bytes() const { return m_bytes; }

 private:
  SlotImage& Put(size_t at, uint64_t value, size_t width) {
    // Lowest byte first, whatever the byte order of the machine: 1010000 is 0x0F6950, so it is
    // laid down as 50 69 0F and then zeros up to the width.
    for (size_t i = 0; i < width; ++i) m_bytes[at + i] = static_cast<char>(value >> (8 * i));
    return *this;
  }

  std::string m_bytes;
};

// Names the first differing offset instead of printing two slots of up to 1288 bytes.
testing::AssertionResult SameBytes(const std::string& actual, const std::string& expected) {
  // Sizes are compared first because the loop below indexes both strings by the length of one.
  if (actual.size() != expected.size()) {
    return testing::AssertionFailure()
           << "size " << actual.size() << ", expected " << expected.size();
  }
  for (size_t i = 0; i < actual.size(); ++i) {
    if (actual[i] != expected[i]) {
      return testing::AssertionFailure()
             << "first difference at offset " << i << ": byte "
             << int{static_cast<unsigned char>(actual[i])} << ", expected "
             << int{static_cast<unsigned char>(expected[i])};
    }
  }
  return testing::AssertionSuccess();
}

// rec must encode to the image drawn by write on zeros, and the image must decode to rec whether
// the bytes the drawing leaves alone (after each text, reserved fields, the tail) are 0 or 0xFF.
template <class Rec, class Draw>
void ExpectSlotImage(const Rec& rec, size_t slotSize, Draw draw) {
  // A wrong size ends the check here, before an image of that size is drawn and compared.
  ASSERT_EQ(RecordLayout<Rec>::kSize, slotSize);
  for (const unsigned char fill : {0x00, 0xFF}) {
    SlotImage image(slotSize, fill);
    draw(image);
    // The encoder writes zeros wherever a record has nothing to store, so only the zero background
    // can equal its output. The 0xFF background serves decoding alone.
    if (fill == 0x00) {
      EXPECT_TRUE(SameBytes(EncodeRecord(rec), image.Bytes()));
    }
    Rec expected = rec;
    // The record number is not part of the slot. The decoder takes it from its second argument, so
    // the expected record needs the same 9.
    expected.recNo = 9;
    EXPECT_EQ(DecodeRecord<Rec>(image.Bytes(), 9), expected) << "fill " << int{fill};
  }
}

TEST(RecordImage, Location) {
  LocationRec rec;
  rec.locId = 258;
  rec.name = "Cabin at Lake Nipissing";
  rec.latitude = "046N1530.0000";
  rec.longitude = "079W2745.1234";
  rec.address1 = "12 Shore Road";
  rec.address2 = "RR 2";
  rec.city = "North Bay";
  rec.provState = "ON";
  rec.postalZip = "P1B 8G4";
  rec.country = "Canada";
  rec.oldId = -7;
  ExpectSlotImage(rec, 229, [](SlotImage& s) {
    // The name starts at 8 because bytes 4 to 7 are reserved. A text field occupies its capacity
    // plus the length byte: the name holds 30 characters, so the next field begins at 8 + 31 = 39.
    s.Int32(0, 258).Text(8, "Cabin at Lake Nipissing").Text(39, "046N1530.0000");
    s.Text(54, "079W2745.1234").Text(69, "12 Shore Road").Text(110, "RR 2");
    s.Text(151, "North Bay").Text(182, "ON").Text(193, "P1B 8G4").Text(204, "Canada");
    s.Int32(225, -7);
  });
}

TEST(RecordImage, Network) {
  NetworkRec rec;
  // Four different bytes make any swap in the byte order visible; a small number such as 4 would
  // leave three of them equal.
  rec.netId = 0x01020304;
  rec.name = "CBC Radio One";
  rec.abbreviation = "CBC";
  rec.oldId = 12;
  ExpectSlotImage(rec, 50, [](SlotImage& s) {
    s.Int32(0, 0x01020304).Text(4, "CBC Radio One").Text(35, "CBC").Int32(46, 12);
  });
}

TEST(RecordImage, EquipSet) {
  EquipSetRec rec;
  rec.equipSetId = 4;
  rec.name = "Portable kit";
  rec.receiverId = 11;
  rec.antennaId = 12;
  rec.preampId = 13;
  rec.recorderId = 14;
  rec.headphonesId = 15;
  rec.rfAmpId = 16;
  rec.filterId = 17;
  rec.otherId = 18;
  rec.receiver = "Sony ICF-2010";
  rec.antenna = "Terk loop";
  rec.preamp = "MFJ-1020";
  rec.recorder = "Zoom H1";
  rec.headphones = "Koss";
  rec.rfAmp = "Amp";
  rec.filter = "Notch";
  rec.other = "Ferrite bar";
  rec.oldId = 40;
  ExpectSlotImage(rec, 409, [](SlotImage& s) {
    s.Int32(0, 4).Text(4, "Portable kit");
    // The eight item ids lie four bytes apart from 45 to 73 and carry 11 to 18 in field order, so
    // two exchanged ids would fail. The item names then follow from 77 in steps of 41.
    for (int i = 0; i < 8; ++i) s.Int32(45 + 4 * static_cast<size_t>(i), 11 + i);
    s.Text(77, "Sony ICF-2010").Text(118, "Terk loop").Text(159, "MFJ-1020").Text(200, "Zoom H1");
    s.Text(241, "Koss").Text(282, "Amp").Text(323, "Notch").Text(364, "Ferrite bar");
    s.Int32(405, 40);
  });
}

TEST(RecordImage, Equipment) {
  EquipmentRec rec;
  rec.equipId = 11;
  rec.name = "Sony ICF-2010";
  rec.make = "Sony";
  rec.model = "ICF-2010";
  rec.equipType = 2;
  rec.oldId = 5;
  ExpectSlotImage(rec, 132, [](SlotImage& s) {
    s.Int32(0, 11).Text(4, "Sony ICF-2010").Text(45, "Sony").Text(86, "ICF-2010");
    // The type takes one byte, and the old id follows at 128 with no padding between fields.
    s.Byte(127, 2).Int32(128, 5);
  });
}

TEST(RecordImage, Station) {
  StationRec rec;
  rec.stationId = 300;
  rec.active = false;
  rec.frequency = 1010.0;
  rec.frequencyType = 2;
  rec.frequencyHz = 1010000;
  rec.callSign = "CFRB";
  rec.name = "Newstalk 1010";
  rec.firstHeard = "1998-11-03@22:15";
  rec.defunctDate = "2031-01-01@00:00";
  rec.format = "News/Talk";
  rec.daytimePowerMw = 50000000;
  rec.daytimePower = 50.0;
  rec.daytimePowerType = 3;
  rec.nighttimePowerMw = 2500000000000;
  rec.nighttimePower = 2.5;
  rec.nighttimePowerType = 5;
  rec.netId = 8;
  rec.network = "CORUS";
  rec.latitude = "043N3912.0000";
  rec.longitude = "079W2254.5000";
  rec.slogans = "Toronto talks";
  rec.address1 = "2 St Clair Ave W";
  rec.address2 = "Suite 200";
  rec.city = "Toronto";
  rec.provState = "ON";
  rec.postalZip = "M4V 1L6";
  rec.country = "Canada";
  rec.schedule = "24h";
  rec.telephone = "416-555-1010";
  rec.fax = "416-555-1011";
  rec.locations = "\x03\x07";
  rec.equipSets = "\x01\xC8";
  rec.lastReceived = "2022-04-10@05:30";
  rec.oldId = 77;
  ExpectSlotImage(rec, 1288, [](SlotImage& s) {
    // Fields are packed without alignment: the one-byte active flag at 4 puts the eight-byte real
    // at 5, and its type byte at 13 puts the whole hertz at 14.
    s.Int32(0, 300).Byte(4, 0).Float64(5, 1010.0).Byte(13, 2).Int64(14, 1010000);
    s.Text(22, "CFRB").Text(33, "Newstalk 1010").Text(289, "1998-11-03@22:15");
    s.Text(306, "2031-01-01@00:00").Text(323, "News/Talk");
    s.Int64(384, 50000000).Float64(392, 50.0).Byte(400, 3);
    // 2500000000000 does not fit in 32 bits, so storing only the low half of this field would be
    // noticed.
    s.Int64(401, 2500000000000).Float64(409, 2.5).Byte(417, 5);
    s.Int32(418, 8).Text(422, "CORUS").Text(433, "043N3912.0000").Text(448, "079W2254.5000");
    // Longitude ends at 462 and the slogans start at 467; the four bytes between are the reserved
    // field.
    s.Text(467, "Toronto talks").Text(528, "2 St Clair Ave W").Text(609, "Suite 200");
    s.Text(690, "Toronto").Text(721, "ON").Text(732, "M4V 1L6").Text(753, "Canada");
    s.Text(774, "24h").Text(795, "416-555-1010").Text(816, "416-555-1011");
    // The id lists are stored like other texts, with a length byte and up to 200 characters: 837 +
    // 201 = 1038, and 1038 + 201 = 1239.
    s.Text(837, "\x03\x07").Text(1038, "\x01\xC8").Text(1239, "2022-04-10@05:30");
    // The old id ends at 1259, which leaves a tail of 28 bytes in the 1288-byte slot.
    s.Int32(1256, 77);
  });
}

TEST(RecordImage, ReceptionReport) {
  ReceptionReportRec rec;
  rec.receptionId = 61;
  rec.locId = 2;
  rec.equipSetId = 4;
  rec.stationId = 300;
  rec.date = "2022-04-10@05:30";
  rec.signalQuality = "SINPO 44444";
  rec.activityReport = "ID at the top of the hour";
  rec.distance = 523;
  rec.posted = true;
  rec.location = "Cabin";
  rec.equipSet = "Portable kit";
  rec.station = "0000000001010000-CFRB";
  rec.oldId = 3;
  ExpectSlotImage(rec, 227, [](SlotImage& s) {
    s.Int32(0, 61).Int32(4, 2).Int32(8, 4).Int32(12, 300).Text(16, "2022-04-10@05:30");
    s.Text(33, "SINPO 44444").Text(54, "ID at the top of the hour").Int32(115, 523).Byte(119, 1);
    s.Text(120, "Cabin").Text(151, "Portable kit").Text(192, "0000000001010000-CFRB");
    // This layout has no tail: the old id fills the last four bytes, 223 to 226.
    s.Int32(223, 3);
  });
}

TEST(RecordImage, LogEntry) {
  LogEntryRec rec;
  rec.logId = 41;
  rec.locId = 2;
  rec.equipSetId = 4;
  rec.dateTime = "2022-04-09@23:05";
  rec.freq = 6.07;
  rec.freqType = 3;
  rec.callSign = "CFRX";
  rec.city = "Toronto";
  rec.observations = "fair, slow fading";
  rec.flag = "NEW";
  rec.posted = true;
  rec.location = "Cabin";
  rec.equipSet = "Portable kit";
  rec.oldId = 6;
  ExpectSlotImage(rec, 210, [](SlotImage& s) {
    s.Int32(0, 41).Int32(4, 2).Int32(8, 4).Text(12, "2022-04-09@23:05").Float64(29, 6.07);
    s.Byte(37, 3).Text(38, "CFRX").Text(49, "Toronto").Text(80, "fair, slow fading");
    // The flag has room for three characters, so its field is 121 to 124 and the posted byte
    // follows directly. The old id ends at 201, before a tail of 8 bytes.
    s.Text(121, "NEW").Byte(125, 1).Text(126, "Cabin").Text(157, "Portable kit").Int32(198, 6);
  });
}

TEST(RecordImage, RadioBand) {
  RadioBandRec rec;
  rec.bandId = 5;
  rec.name = "49 m";
  rec.comments = "busy in the evening";
  rec.lowFreqVal = 5.9;
  rec.lowFreqType = 3;
  rec.lowFreqHz = 5900000;
  rec.highFreqVal = 6200.0;
  rec.highFreqType = 2;
  rec.highFreqHz = 6200000;
  rec.oldId = 1;
  ExpectSlotImage(rec, 110, [](SlotImage& s) {
    s.Int32(0, 5).Text(4, "49 m").Text(35, "busy in the evening");
    s.Float64(66, 5.9).Byte(74, 3).Int64(75, 5900000);
    // The high edge repeats the 17 bytes of the low edge (real, type, hertz), starting at 66 + 17
    // = 83. Six tail bytes follow the old id.
    s.Float64(83, 6200.0).Byte(91, 2).Int64(92, 6200000).Int32(100, 1);
  });
}

TEST(RecordImage, NumbersAreLittleEndianInTheirFullWidth) {
  StationRec rec;
  rec.frequency = 1010.0;
  rec.frequencyHz = 1010000;
  rec.netId = -2;
  const std::string slot = EncodeRecord(rec);
  // The explicit length is needed because the literal begins with zero bytes, which would
  // otherwise end the string at once. 1010.0 has the bit pattern 0x408F900000000000, read here
  // from its low end.
  EXPECT_EQ(slot.substr(5, 8), std::string("\x00\x00\x00\x00\x00\x90\x8F\x40", 8));
  EXPECT_EQ(slot.substr(14, 8), std::string("\x50\x69\x0F\x00\x00\x00\x00\x00", 8));
  EXPECT_EQ(slot.substr(418, 4), "\xFE\xFF\xFF\xFF");
}

TEST(RecordImage, NumbersRoundTripExactly) {
  const double reals[] = {6.07, 1010.0, 0.1,
                          -1.5, 1e300,  std::numeric_limits<double>::denorm_min()};
  const int64_t wholes[] = {1010000, 2500000000000, -1, std::numeric_limits<int64_t>::max(),
                            std::numeric_limits<int64_t>::min()};
  for (double real : reals) {
    RadioBandRec band;
    band.lowFreqVal = real;
    band.highFreqVal = -real;
    const RadioBandRec back = DecodeRecord<RadioBandRec>(EncodeRecord(band), 1);
    // Comparing bit patterns requires the identical double, not just a value that compares equal,
    // and covers the sign bit through the negated copy.
    EXPECT_EQ(std::bit_cast<uint64_t>(back.lowFreqVal), std::bit_cast<uint64_t>(real)) << real;
    EXPECT_EQ(std::bit_cast<uint64_t>(back.highFreqVal), std::bit_cast<uint64_t>(-real)) << real;
  }
  for (int64_t whole : wholes) {
    StationRec station;
    station.frequencyHz = whole;
    station.nighttimePowerMw = whole;
    const StationRec back = DecodeRecord<StationRec>(EncodeRecord(station), 1);
    EXPECT_EQ(back.frequencyHz, whole);
    EXPECT_EQ(back.nighttimePowerMw, whole);
  }
}

TEST(RecordTexts, TextOfItsCapacityIsStoredWholeAndLongerIsCut) {
  EXPECT_EQ(TextCapacity(&LocationRec::name), 30u);
  // The characters of the name fill bytes 9 to 38 and the latitude's length byte is at 39, so a
  // 31st character written by mistake would destroy that length.
  for (const size_t length : {30, 31}) {
    LocationRec rec;
    rec.name = std::string(length, 'n');
    rec.latitude = "046N1530.0000";
    const std::string slot = EncodeRecord(rec);
    EXPECT_TRUE(SameBytes(
        slot, SlotImage(229, 0).Text(8, std::string(30, 'n')).Text(39, "046N1530.0000").Bytes()))
        << length;
    EXPECT_EQ(DecodeRecord<LocationRec>(slot, 1).name, std::string(30, 'n'));
  }
  // The longest text of all: a station name of 255, whose cut must not reach firstHeard.
  StationRec station;
  // 255 is also the largest number the length byte can hold. The cut has to come before the length
  // is narrowed, since 300 would wrap to 44.
  station.name = std::string(300, 'x');
  station.firstHeard = "2001-02-03@04:05";
  const StationRec back = DecodeRecord<StationRec>(EncodeRecord(station), 1);
  EXPECT_EQ(back.name, std::string(255, 'x'));
  EXPECT_EQ(back.firstHeard, "2001-02-03@04:05");
}

TEST(RecordTexts, CutTextsLeavesWhatTheSlotWouldHold) {
  StationRec station;
  station.callSign = "ABCDEFGHIJKL";
  station.name = std::string(300, 'x');
  station.city = "Toronto";
  station.frequencyHz = 1010000;
  StationRec cut = station;
  CutTexts(cut);
  EXPECT_EQ(cut.callSign, "ABCDEFGHIJ");
  EXPECT_EQ(cut.name, std::string(255, 'x'));
  EXPECT_EQ(cut.city, "Toronto");
  // Cutting in memory must agree with a trip through the slot, so a caller can learn what will be
  // stored without encoding. The original, uncut station is encoded here, to compare two
  // independent cuts.
  EXPECT_EQ(cut, DecodeRecord<StationRec>(EncodeRecord(station), 0));
}

TEST(RecordTexts, CapacitiesComeFromTheLayouts) {
  EXPECT_EQ(TextCapacity(&StationRec::name), 255u);
  EXPECT_EQ(TextCapacity(&StationRec::callSign), 10u);
  EXPECT_EQ(TextCapacity(&StationRec::locations), 200u);
  // A capacity is the distance to the next field less the length byte: the flag runs from 121 to
  // the posted byte at 125, so 4 - 1 = 3.
  EXPECT_EQ(TextCapacity(&LogEntryRec::flag), 3u);
  EXPECT_EQ(TextCapacity(&EquipSetRec::other), 40u);
  EXPECT_EQ(TextCapacity(&ReceptionReportRec::station), 30u);
  EXPECT_EQ(TextCapacity(&NetworkRec::abbreviation), 10u);
}

TEST(RecordTexts, LengthByteAboveTheCapacityReadsAsTheCapacity) {
  SlotImage location(229, 'q');
  // A length of 200 exceeds the 30 characters of the name. Taken at its word, it would pull in the
  // bytes of the fields that follow.
  location.Byte(8, 200);
  EXPECT_EQ(DecodeRecord<LocationRec>(location.Bytes(), 1).name, std::string(30, 'q'));

  SlotImage log(210, 0);
  // The byte after the flag's three characters is the posted field. Limiting 255 to 3 keeps it out
  // of the text, and it must still be read from its own offset.
  log.Byte(121, 255).Raw(122, "ABC").Byte(125, 1);
  const LogEntryRec entry = DecodeRecord<LogEntryRec>(log.Bytes(), 1);
  EXPECT_EQ(entry.flag, "ABC");
  EXPECT_TRUE(entry.posted);
}

TEST(RecordTexts, CharactersAreBytesKeptUnchanged) {
  NetworkRec rec;
  rec.name = std::string("Radio Mont\xE9r\xE9gie \x01\xFF\x00!", 18);
  EXPECT_EQ(DecodeRecord<NetworkRec>(EncodeRecord(rec), 1).name, rec.name);
}

TEST(ClearedRecords, HoldTheirClearedValuesAndImages) {
  const StationRec station;
  // A fresh record is not all zeros: stations start active with placeholder coordinates, and the
  // date fields checked below start as a full-length zero date rather than empty.
  EXPECT_TRUE(station.active);
  EXPECT_EQ(station.latitude, "000N0000.0000");
  EXPECT_EQ(station.longitude, "000W0000.0000");
  EXPECT_EQ(EquipmentRec{}.equipType, 255);
  EXPECT_EQ(ReceptionReportRec{}.date, "0000-00-00@00:00");
  EXPECT_EQ(LogEntryRec{}.dateTime, "0000-00-00@00:00");

  EXPECT_TRUE(SameBytes(EncodeRecord(LocationRec{}), std::string(229, '\0')));
  EXPECT_TRUE(SameBytes(EncodeRecord(NetworkRec{}), std::string(50, '\0')));
  EXPECT_TRUE(SameBytes(EncodeRecord(EquipSetRec{}), std::string(409, '\0')));
  EXPECT_TRUE(SameBytes(EncodeRecord(RadioBandRec{}), std::string(110, '\0')));
  // The type 255 is the only non-zero byte of an empty equipment slot, so a slot of plain zeros
  // would decode to a different type than a fresh record has.
  EXPECT_TRUE(SameBytes(EncodeRecord(EquipmentRec{}), SlotImage(132, 0).Byte(127, 255).Bytes()));
  EXPECT_TRUE(SameBytes(
      EncodeRecord(station),
      SlotImage(1288, 0).Byte(4, 1).Text(433, "000N0000.0000").Text(448, "000W0000.0000").Bytes()));
  EXPECT_TRUE(SameBytes(EncodeRecord(ReceptionReportRec{}),
                        SlotImage(227, 0).Text(16, "0000-00-00@00:00").Bytes()));
  EXPECT_TRUE(SameBytes(EncodeRecord(LogEntryRec{}),
                        SlotImage(210, 0).Text(12, "0000-00-00@00:00").Bytes()));
}

TEST(ReservedFields, AreWrittenAsZerosAndNeverRead) {
  LocationRec location;
  location.reserved = 5;
  // The value set in memory is dropped on encoding, so a record with a non-zero reserved field
  // does not survive a round trip unchanged.
  EXPECT_EQ(EncodeRecord(location).substr(4, 4), std::string(4, '\0'));
  StationRec station;
  station.reserved = -1;
  EXPECT_EQ(EncodeRecord(station).substr(463, 4), std::string(4, '\0'));
  // A slot of 0xFF throughout reads reserved as 0 (the other fields read what they hold).
  EXPECT_EQ(DecodeRecord<StationRec>(std::string(1288, '\xFF'), 1).reserved, 0);
}

}  // namespace
}  // namespace dk
