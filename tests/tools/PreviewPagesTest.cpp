// tessaly preview's pages: a fault's line finds its paragraph, and what the
// book's sources put into the JSON and the HTML is escaped, bytes that are
// not UTF-8 included; and a new generation is published for a new result or
// a new site, never for the same again.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tools/preview/PreviewPages.h"

namespace {

PreviewBuild FaultyBuild() {
  PreviewBuild build;
  build.generation = 7;
  build.source.texts.push_back({"text/a.txt", ":: 0 special\n\n:: 12 The quay\nOne <M \"x\" 9999>\n::13\nTwo\n", true});
  // The message holds a quote, a tab, a control byte and a lone 0xE9, which is not valid UTF-8.
  build.faults.push_back({"text/a.txt", 4, "<M>: target \"9999\"\tis \x01 bad \xE9", 12});
  build.faults.push_back({"items.tsv", 2, "unknown kind", -1});
  build.faults.push_back({"", 0, "cannot read the folder", -1});
  return build;
}

TEST(PreviewPages, LinesFindTheirParagraph) {
  const PreviewBuild build = FaultyBuild();
  // A header line already belongs to its own paragraph, and a line past the end to the last one. A
  // file that is not among the book's texts gives -1.
  const struct {
    const char* file;
    int line;
    int paragraph;
  } cases[] = {{"text/a.txt", 1, 0},  {"text/a.txt", 2, 0},   {"text/a.txt", 3, 12}, {"text/a.txt", 4, 12},
               {"text/a.txt", 5, 13}, {"text/a.txt", 99, 13}, {"text/b.txt", 3, -1}, {"items.tsv", 3, -1}};
  for (const auto& c : cases) {
    EXPECT_EQ(ParagraphOfLine(build.source, c.file, c.line), c.paragraph) << c.file << ":" << c.line;
  }
  // The space after the colons may be left out, but the colons must start the line and a number
  // must follow them.
  EXPECT_EQ(ParagraphHeaderNumber(":: 12 The quay"), 12);
  EXPECT_EQ(ParagraphHeaderNumber("::13"), 13);
  EXPECT_EQ(ParagraphHeaderNumber(":: special"), -1);
  EXPECT_EQ(ParagraphHeaderNumber("text :: 1"), -1);
}

TEST(PreviewPages, StatusJsonEscapesWhatTheSourcesSay) {
  const std::string json = StatusJson(FaultyBuild());
  EXPECT_NE(json.find("\"generation\":7,\"state\":\"faults\""), std::string::npos) << json;
  EXPECT_NE(json.find("\"image\":null"), std::string::npos);
  // The tab comes out as a numbered escape like any control byte, and the stray byte as the
  // replacement character, so the JSON stays valid.
  EXPECT_NE(json.find("\"message\":\"<M>: target \\\"9999\\\"\\u0009is \\u0001 bad \\ufffd\""), std::string::npos)
      << json;
  EXPECT_NE(json.find("\"paragraph\":12,\"link\":\"/preview/paragraph/12#line-4\""), std::string::npos);
  // Without a paragraph there is no page to link to, so both fields are null.
  EXPECT_NE(json.find("\"text\":\"items.tsv:2: unknown kind\",\"paragraph\":null,\"link\":null"), std::string::npos);
  // With no file name the text is the bare message, without a "file:line: " in front.
  EXPECT_NE(
      json.find("\"file\":\"\",\"line\":0,\"message\":\"cannot read the folder\",\"text\":\"cannot read the folder\""),
      std::string::npos);

  PreviewBuild good;
  good.generation = 3;
  good.good = true;
  good.image.assign(10, 0);
  // Valid UTF-8 must pass through unchanged; only the quotes are escaped.
  good.title = "The \xC3\xA9t\xC3\xA9 \"Book\"";
  const std::string ready = StatusJson(good);
  EXPECT_NE(ready.find("\"state\":\"ready\",\"title\":\"The \xC3\xA9t\xC3\xA9 "
                       "\\\"Book\\\"\",\"image\":\"/book.tsyimage?generation=3\",\"imageSize\":10"),
            std::string::npos)
      << ready;
}

TEST(PreviewPages, HtmlEscapesAndLinksTheFaults) {
  const PreviewBuild build = FaultyBuild();
  const std::string page = FaultPageHtml(build);
  EXPECT_NE(page.find("<title>The book has 3 faults</title>"), std::string::npos);
  EXPECT_NE(page.find("<a href=\"/preview/paragraph/12#line-4\">text/a.txt:4</a>: &lt;M&gt;: target &quot;9999&quot;"),
            std::string::npos)
      << page;
  // A fault without a paragraph is listed as plain code, not as a link.
  EXPECT_NE(page.find("<li><code>items.tsv:2: unknown kind</code></li>"), std::string::npos);
  EXPECT_EQ(page.find("<M>"), std::string::npos);

  const std::string paragraph = ParagraphPageHtml(build, 12);
  // Row ids use the line numbers of the whole file, not of the paragraph, so the "#line-4" in the
  // fault's link lands on the right row.
  EXPECT_NE(paragraph.find("<tr id=\"line-3\"><td class=\"n\">3</td><td><pre>:: 12 The quay</pre>"), std::string::npos)
      << paragraph;
  EXPECT_NE(paragraph.find("<tr id=\"line-4\" class=\"fault\">"), std::string::npos);
  EXPECT_EQ(paragraph.find("line-5"), std::string::npos) << "the next paragraph is not shown";
  // The book has no paragraph 14, and the empty string says so.
  EXPECT_EQ(ParagraphPageHtml(build, 14), "");
}

// The page reloads when the generation moves: also for a new site with the
// same book image (new pictures or names), and not for a save that changes neither.
TEST(PreviewBook, PublishesANewGenerationForANewResultOrSite) {
  PreviewBook book("unused");
  // Makes a new object each time and leaves its generation unset, so Publish has to compare
  // contents and number the build itself.
  const auto build = [](uint64_t site, unsigned char byte) {
    auto made = std::make_shared<PreviewBuild>();
    made->good = true;
    made->image = {byte};
    made->site = site;
    return made;
  };
  struct Case {
    uint64_t site;
    unsigned char byte;
    bool published;
    uint64_t generation;
  };
  // Each repeat of a row is refused and keeps the number. The third row changes only the site and
  // gives 2, the last only the image and gives 3.
  const Case cases[] = {{0, 1, true, 1}, {0, 1, false, 1}, {1, 1, true, 2}, {1, 1, false, 2}, {1, 2, true, 3}};
  for (const Case& c : cases) {
    EXPECT_EQ(book.Publish(build(c.site, c.byte)), c.published) << c.site << " " << int(c.byte);
    EXPECT_EQ(book.Current()->generation, c.generation);
  }
}

}  // namespace
