#include "exchange/import_xml.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace dk {
namespace {

TEST(ImportXmlTest, LocateXmlNodeFindsTheFirstOfTheThreeTagForms) {
  const struct {
    std::string_view text, name;
    size_t from, want;
  } cases[] = {
      {"<r><a>1</a></r>", "a", 0, 3},
      {"<r><a x='1'>1</a></r>", "a", 0, 3},
      {"<r><a/><a>1</a></r>", "a", 0, 3},
      {"<stations><station>", "station", 0, 10},  // the root's longer name is not the record's
      {"<ab>1</ab><a>2</a>", "a", 0, 10},
      {"<a>1</a><a>2</a>", "a", 1, 8},
      {"</a><a", "a", 0, kXmlNone},  // a closing tag and a cut start tag are no element
      {"text without tags", "a", 0, kXmlNone},
      {"", "a", 0, kXmlNone},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LocateXmlNode(c.text, c.name, c.from), c.want) << c.text;
  }
}

TEST(ImportXmlTest, XmlNodeExistsOnlyForAnElementWithContent) {
  const struct {
    std::string_view text;
    bool want;
  } cases[] = {
      {"<x/><a>1</a>", true},
      {"<a x='1'>1</a>", true},
      {"<a> </a>", true},
      {"<a></a>", false},
      {"<a/>", false},
      {"<ab>1</ab>", false},
      {"<a>1 without end", false},
      {"<a", false},
  };
  for (const auto& c : cases) EXPECT_EQ(XmlNodeExists(c.text, "a"), c.want) << c.text;
}

TEST(ImportXmlTest, GetXmlNodeValue) {
  const struct {
    std::string_view text, want;
  } cases[] = {
      {"<b>0</b><a>1</a>", "1"},
      {"<a x='y'>1</a>", "1"},
      // Listings escape only quotes: tags and ampersands inside a value stay raw.
      {"<a>a<b> & c</a>", "a<b> & c"},
      {"<ab>1</ab><a>2</a><abc>3</abc>", "2"},
      {"<a>1</a><a/>", ""},  // an empty element anywhere makes the value empty
      {"<a>no closing tag", ""},
      {"<b>1</b>", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(GetXmlNodeValue(c.text, "a"), c.want) << c.text;
  // The value is a part of the text, so that its position names its line.
  const std::string_view text = "<b>0</b><a>12</a>";
  EXPECT_EQ(GetXmlNodeValue(text, "a").data(), text.data() + 11);
}

TEST(ImportXmlTest, GetXmlNodeContentAndName) {
  const std::string_view text = "<r><a>1</a><b/><c x='2'>3</c><d>open";
  const struct {
    size_t at;
    std::string_view content, name;
  } cases[] = {
      {0, "", "r"},                                                                  // no "</r>"
      {3, "1", "a"}, {11, "", "b"}, {15, "3", "c"}, {29, "", "d"}, {4, "", "a>1<"},  // not at a "<"
      {100, "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GetXmlNodeContent(text, c.at), c.content) << c.at;
    if (c.at != 4) {
      EXPECT_EQ(GetXmlNodeName(text, c.at), c.name) << c.at;
    }
  }
  EXPECT_EQ(GetXmlNodeContent("<r><a>1</a></r>", 0), "<a>1</a>");
  EXPECT_EQ(GetXmlNodeName("<abc", 0), "abc");
}

TEST(ImportXmlTest, LocateXmlSiblingStepsOverOneElement) {
  const struct {
    std::string_view text;
    size_t at, want;
  } cases[] = {
      {"<r><a>1</a><b>2</b></r>", 3, 11},
      {"<r><a>1</a><b>2</b></r>", 11, kXmlNone},  // followed by the root's closing tag
      {"<r><a/><b>2</b></r>", 3, 7},
      {"<r><a><a2>x</a2></a><b>2</b></r>", 3, 20},
      {"<r><a>1</a> <b>2</b></r>", 3, kXmlNone},  // text between the two ends the walk
      {"<r><a>1</a><b", 3, 11},
      {"<r><a>1</a><", 3, kXmlNone},  // nothing after the next "<"
      {"<r><a>1</a>", 3, kXmlNone},
      {"<r><a>1", 3, kXmlNone},
      {"<a>1</a><b>2</b>", kXmlNone, 8},  // no position: from the start
      {">>><<</", 0, kXmlNone},
      {"<r>", 50, kXmlNone},
  };
  for (const auto& c : cases) EXPECT_EQ(LocateXmlSibling(c.text, c.at), c.want) << c.text;
}

TEST(ImportXmlTest, JoinXmlLinesTrimsAndKeepsLineNumbers) {
  const XmlJoinedText joined = JoinXmlLines(
      "# for Location: Home <station> (#3)\r\n"
      "\r\n"
      "<stations>\r\n"
      "    <station>\n"
      "\t  <name>  O'Brien  </name>  \r\n"
      "#5 stays inside the root\r\n"
      "    </station>");
  EXPECT_EQ(joined.text,
            "<stations><station><name>  O'Brien  </name>#5 stays inside the root</station>");
  const struct {
    std::string_view at;
    int line;
  } cases[] = {{"<stations>", 3}, {"<station>", 4}, {"<name>", 5},    {"O'Brien", 5},
               {"</name>", 5},    {"#5", 6},        {"</station>", 7}};
  for (const auto& c : cases) {
    EXPECT_EQ(joined.LineOf(joined.text.find(c.at)), c.line) << c.at;
  }
  EXPECT_EQ(joined.LineOf(joined.text.size() + 10), 7);
  EXPECT_EQ(JoinXmlLines("").text, "");
  EXPECT_EQ(JoinXmlLines("").LineOf(0), 1);
}

}  // namespace
}  // namespace dk
