/*
 * Table-driven checks of to_html, the Markdown-to-HTML renderer. They cover block layout, inline
 * markup and escaping, and the ids given to headings. Every case compares the whole output string,
 * so any change to spacing or newlines fails. A separate test feeds malformed and deeply nested
 * input and requires only that some HTML comes back. A fixture pair checks a realistic long
 * document byte for byte.
 */
#include "markdown/markdown.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace keldra::markdown {
namespace {

// One row of the tables. `name` becomes the gtest case name through the name generators, so it
// must be unique within a suite and must stay a valid identifier.
struct Case {
    const char* name;
    std::string markdown;
    std::string html;
};

// Lets gtest print a failing parameter by its name instead of dumping its strings.
std::ostream& operator<<(std::ostream& os, const Case& c) {
    return os << c.name;
}

class ToHtml : public testing::TestWithParam<Case> {};

// In the tables, code blocks take a class from the first word of the info string; that word ends
// at any Markdown whitespace and is HTML-escaped. Ordered lists always carry type="1", and add
// start= when they do not begin at 1. Raw HTML blocks and inlines pass through unescaped.
// Apostrophes become &#8217;, but dashes and dots stay as typed. Entities are decoded to UTF-8,
// except &amp;, which stays escaped. URLs are percent-encoded, and an image's alt text keeps only
// the plain text.
TEST_P(ToHtml, RendersExpectedHtml) {
    // A heading's id is its plain text lowercased: punctuation is dropped, each space becomes a
    // hyphen, and hyphens, underscores and non-ASCII bytes are kept. An empty result becomes
    // "section". A slug already taken gets "-N" with the first free N. For "# A-2, A, A, A, A-3",
    // this gives a-2, a, then a-1; a-2 is taken, so a-3; then A-3's own slug is taken, so a-3-1.
    EXPECT_EQ(to_html(GetParam().markdown), GetParam().html);
}

// Blocks: layout, list tightness, code classes and list attributes.
INSTANTIATE_TEST_SUITE_P(
    Blocks, ToHtml,
    testing::Values(
        Case{"empty", "", ""},
        Case{"paragraphs", "one\ntwo\n\nthree", "<p>one\ntwo</p>\n<p>three</p>\n"},
        Case{"atx_headings", "# One\n### Three",
             "<h1 id=\"one\">One</h1>\n<h3 id=\"three\">Three</h3>\n"},
        Case{"setext_heading", "Title\n=====\nSub\n---",
             "<h1 id=\"title\">Title</h1>\n<h2 id=\"sub\">Sub</h2>\n"},
        Case{"block_quote_nested", "> a\n>\n> > b",
             "<blockquote>\n<p>a</p>\n<blockquote>\n<p>b</p>\n</blockquote>\n</blockquote>\n"},
        Case{"fenced_code_with_language", "```rust ignore\nlet a = 'b' < \"c\" && d;\n```",
             "<pre><code class=\"language-rust\">let a = 'b' &lt; &quot;c&quot; &amp;&amp; d;\n"
             "</code></pre>\n"},
        Case{"fenced_code_without_language", "~~~\n*a*\n~~~", "<pre><code>*a*\n</code></pre>\n"},
        Case{"language_is_escaped", "```c\"x\n```",
             "<pre><code class=\"language-c&quot;x\"></code></pre>\n"},
        // Any of Markdown's white space characters ends the language word.
        Case{"language_ends_at_tab", "```rust\tignore\n```",
             "<pre><code class=\"language-rust\"></code></pre>\n"},
        Case{"language_ends_at_form_feed", "```rust\fignore\n```",
             "<pre><code class=\"language-rust\"></code></pre>\n"},
        Case{"language_ends_at_vertical_tab", "~~~c\vx y\n~~~",
             "<pre><code class=\"language-c\"></code></pre>\n"},
        Case{"indented_code", "    x <- 1\n\n    y", "<pre><code>x &lt;- 1\n\ny\n</code></pre>\n"},
        Case{"unordered_tight", "- a\n- b", "<ul>\n<li>a</li>\n<li>b</li>\n</ul>\n"},
        Case{"unordered_loose", "* a\n\n* b\n\n  c",
             "<ul>\n<li>\n<p>a</p>\n</li>\n<li>\n<p>b</p>\n<p>c</p>\n</li>\n</ul>\n"},
        Case{"nested_lists", "- a\n  1. b\n- c",
             "<ul>\n<li>a\n<ol type=\"1\">\n<li>b</li>\n</ol>\n</li>\n<li>c</li>\n</ul>\n"},
        Case{"ordered_from_one", "1. a\n2. b", "<ol type=\"1\">\n<li>a</li>\n<li>b</li>\n</ol>\n"},
        Case{"ordered_with_paren", "1) a", "<ol type=\"1\">\n<li>a</li>\n</ol>\n"},
        Case{"ordered_start", "3. a\n4. b",
             "<ol type=\"1\" start=\"3\">\n<li>a</li>\n<li>b</li>\n</ol>\n"},
        Case{"ordered_start_zero", "0. a", "<ol type=\"1\" start=\"0\">\n<li>a</li>\n</ol>\n"},
        Case{"empty_item", "-\n- b", "<ul>\n<li></li>\n<li>b</li>\n</ul>\n"},
        Case{"thematic_break", "a\n\n***\n\nb", "<p>a</p>\n<hr />\n<p>b</p>\n"},
        Case{"html_block_unchanged", "<div class='x'>\n  it's & <b>\"raw\"</b>\n</div>\n\nafter",
             "<div class='x'>\n  it's & <b>\"raw\"</b>\n</div>\n<p>after</p>\n"},
        Case{"html_comment_unchanged", "<!-- it's -->\ntext", "<!-- it's -->\n<p>text</p>\n"},
        Case{"html_block_in_quote", "> <hr class=a>\n",
             "<blockquote>\n<hr class=a>\n</blockquote>\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Inlines and the escapes of text, code, titles and URLs.
INSTANTIATE_TEST_SUITE_P(
    Inlines, ToHtml,
    testing::Values(
        Case{"text_escapes", "a & b < c > d \"e\" it's",
             "<p>a &amp; b &lt; c &gt; d &quot;e&quot; it&#8217;s</p>\n"},
        Case{"entities_and_backslashes", "&copy; &amp; &#39; \\*no\\* \\<",
             "<p>\xC2\xA9 &amp; &#8217; *no* &lt;</p>\n"},
        Case{"emphasis_and_strong", "*a* _b_ **c** __d__ ***e***",
             "<p><em>a</em> <em>b</em> <strong>c</strong> <strong>d</strong> "
             "<em><strong>e</strong></em></p>\n"},
        Case{"inline_code", "`a<'b'>&` `` ` ``",
             "<p><code>a&lt;'b'&gt;&amp;</code> <code>`</code></p>\n"},
        Case{"inline_html_unchanged", "a <span class='x'>b</span> <br/>",
             "<p>a <span class='x'>b</span> <br/></p>\n"},
        Case{"link", "[a *b*](/p)", "<p><a href=\"/p\">a <em>b</em></a></p>\n"},
        Case{"link_with_title", "[a](/p \"it's \\\"q\\\" & x\")",
             "<p><a href=\"/p\" title=\"it&#8217;s &quot;q&quot; &amp; x\">a</a></p>\n"},
        Case{"link_reference", "[a][r]\n\n[r]: /u 'T'",
             "<p><a href=\"/u\" title=\"T\">a</a></p>\n"},
        Case{"url_escapes", "[a](<x y\"\xC3\xBC>) [b](/q?a=1&b='2'%20)",
             "<p><a href=\"x%20y%22%C3%BC\">a</a> <a href=\"/q?a=1&amp;b='2'%20\">b</a></p>\n"},
        Case{"autolinks", "<https://k.io/?a&b> <ops@k.io>",
             "<p><a href=\"https://k.io/?a&amp;b\">https://k.io/?a&amp;b</a> "
             "<a href=\"mailto:ops@k.io\">ops@k.io</a></p>\n"},
        Case{"image", "![a *b* `c` it's](/i.png)",
             "<p><img src=\"/i.png\" alt=\"a b c it&#8217;s\" /></p>\n"},
        Case{"image_with_title", "![a](i.png \"T<\")",
             "<p><img src=\"i.png\" alt=\"a\" title=\"T&lt;\" /></p>\n"},
        Case{"image_in_link", "[![a](i.png)](/p)",
             "<p><a href=\"/p\"><img src=\"i.png\" alt=\"a\" /></a></p>\n"},
        Case{"hard_breaks", "a  \nb\\\nc", "<p>a<br />\nb<br />\nc</p>\n"},
        Case{"soft_break", "a\nb", "<p>a\nb</p>\n"},
        Case{"no_smart_punctuation", "a -- b --- c...", "<p>a -- b --- c...</p>\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Heading ids: the slug rule and uniqueness within one document.
INSTANTIATE_TEST_SUITE_P(
    HeadingIds, ToHtml,
    testing::Values(
        Case{"punctuation_dropped", "## Don't *Panic*: `v2.0`!",
             "<h2 id=\"dont-panic-v20\">Don&#8217;t <em>Panic</em>: <code>v2.0</code>!</h2>\n"},
        Case{"hyphen_underscore_and_spaces_kept", "# A_b - c  d",
             "<h1 id=\"a_b---c--d\">A_b - c  d</h1>\n"},
        Case{"non_ascii_kept", "# Caf\xC3\xA9 Menu",
             "<h1 id=\"caf\xC3\xA9-menu\">Caf\xC3\xA9 Menu</h1>\n"},
        Case{"link_text_and_html", "# [Go](/x) <i>now</i>",
             "<h1 id=\"go-now\"><a href=\"/x\">Go</a> <i>now</i></h1>\n"},
        Case{"only_punctuation", "# ?!.\n# ",
             "<h1 id=\"section\">?!.</h1>\n<h1 id=\"section-1\"></h1>\n"},
        Case{"duplicates_numbered", "# A\n## a\n### A",
             "<h1 id=\"a\">A</h1>\n<h2 id=\"a-1\">a</h2>\n<h3 id=\"a-2\">A</h3>\n"},
        Case{"suffix_skips_taken_ids", "# A-1\n# A\n# A",
             "<h1 id=\"a-1\">A-1</h1>\n<h1 id=\"a\">A</h1>\n<h1 id=\"a-2\">A</h1>\n"},
        Case{"suffix_collides_with_later_heading", "# A\n# A\n# A-1",
             "<h1 id=\"a\">A</h1>\n<h1 id=\"a-1\">A</h1>\n<h1 id=\"a-1-1\">A-1</h1>\n"},
        Case{"duplicates_go_on_past_a_taken_suffix", "# A\n# A\n# A-1\n# A-1\n# A",
             "<h1 id=\"a\">A</h1>\n<h1 id=\"a-1\">A</h1>\n<h1 id=\"a-1-1\">A-1</h1>\n"
             "<h1 id=\"a-1-2\">A-1</h1>\n<h1 id=\"a-2\">A</h1>\n"},
        Case{"later_suffix_taken_first", "# A-2\n# A\n# A\n# A\n# A-3",
             "<h1 id=\"a-2\">A-2</h1>\n<h1 id=\"a\">A</h1>\n<h1 id=\"a-1\">A</h1>\n"
             "<h1 id=\"a-3\">A</h1>\n<h1 id=\"a-3-1\">A-3</h1>\n"},
        Case{"fallback_shared_with_its_own_text", "#\n#\n# Section\n#\n# section-4",
             "<h1 id=\"section\"></h1>\n<h1 id=\"section-1\"></h1>\n"
             "<h1 id=\"section-2\">Section</h1>\n<h1 id=\"section-3\"></h1>\n"
             "<h1 id=\"section-4\">section-4</h1>\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// These inputs only need to render without crashing or throwing. Only the NUL case checks exact
// output.
TEST(ToHtmlNeverFails, OddInputStillRenders) {
    // The NUL byte is replaced by the UTF-8 bytes of the Unicode replacement character.
    EXPECT_EQ(to_html(std::string("a\0b", 3)),
              "<p>a\xEF\xBF\xBD"
              "b</p>\n");
    EXPECT_FALSE(to_html("\xFF\xFE *x*").empty());
    EXPECT_FALSE(to_html(std::string(100000, '>') + "deep").empty());
    // Long runs of unmatched openers stress the renderer's inline delimiter matching.
    EXPECT_FALSE(to_html(std::string(50000, '[') + std::string(50000, '*')).empty());
    std::string lists;
    // Item i is indented by 2*i spaces, so each list nests inside the previous one, 2000 deep.
    for (int i = 0; i < 2000; ++i) lists += std::string(static_cast<size_t>(i) * 2, ' ') + "- x\n";
    EXPECT_FALSE(to_html(lists).empty());
}

// The directory comes from the KELDRA_FIXTURES macro. Binary mode keeps line endings exactly as
// stored. A file that cannot be opened yields an empty string, which the ASSERT below catches.
std::string read_fixture(const std::string& name) {
    std::ifstream in(std::string(KELDRA_FIXTURES) + "/markdown/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The expected HTML is stored next to its Markdown source, and the comparison is exact.
TEST(ToHtmlFixture, RealisticLongDescription) {
    const std::string markdown = read_fixture("long_description.md");
    ASSERT_FALSE(markdown.empty());
    EXPECT_EQ(to_html(markdown), read_fixture("long_description.html"));
}

}  // namespace
}  // namespace keldra::markdown
