/*
 * Renders CommonMark as HTML in two stages: parse builds the whole tree inside one guarded call,
 * then HtmlWriter walks that tree with cmark's iterator, writing opening tags on enter events and
 * closing tags on exit events. Headings take ids from the writer's one HeadingIds, so repeats
 * within a document get suffixes. Heading ids and image alt texts take their text through
 * plain_text. Text, code and URLs pass through the html_escape functions. The tree stays in its
 * CmarkMemory until that memory is destroyed.
 */
#include <cmark.h>

#include <string>

#include "markdown/cmark_handle.hpp"
#include "markdown/cmark_memory.hpp"
#include "markdown/heading_ids.hpp"
#include "markdown/html_escape.hpp"
#include "markdown/markdown.hpp"
#include "markdown/plain_text.hpp"
#include "markdown/render_html.hpp"

namespace keldra::markdown {
namespace {

// A null literal becomes an empty view, so callers can append without a check.
std::string_view literal_of(cmark_node* node) {
    const char* literal = cmark_node_get_literal(node);
    return literal ? std::string_view(literal) : std::string_view();
}

std::string_view string_or_empty(const char* text) {
    return text ? std::string_view(text) : std::string_view();
}

// A paragraph directly inside an item of a tight list is written without <p>.
bool in_tight_list(cmark_node* paragraph) {
    // For a paragraph in a block quote inside an item, the quote is the parent and the item is the
    // grandparent, so this returns false and the paragraph keeps its <p>. A top-level paragraph
    // has no grandparent and also keeps it.
    cmark_node* item = cmark_node_parent(paragraph);
    cmark_node* list = item ? cmark_node_parent(item) : nullptr;
    return list && cmark_node_get_type(list) == CMARK_NODE_LIST && cmark_node_get_list_tight(list);
}

// Writes one document while cmark's iterator walks it; the walk is iterative, so deeply nested
// input cannot exhaust the stack.
class HtmlWriter {
  public:
    explicit HtmlWriter(CmarkMemory& memory) : memory_(memory) {}

    std::string render(cmark_node* document) {
        // Only creating the iterator runs guarded; its steps and the node getters allocate
        // nothing. A null iterator renders as empty text.
        IterHandle iter(memory_.run([document] { return cmark_iter_new(document); }));
        if (!iter) return {};
        for (auto ev = cmark_iter_next(iter.get()); ev != CMARK_EVENT_DONE;
             ev = cmark_iter_next(iter.get())) {
            cmark_node* node = cmark_iter_get_node(iter.get());
            if (ev == CMARK_EVENT_ENTER) {
                // Only an image returns true: it has written its alt text already, so resetting to
                // its exit event makes the next step skip its children. leave writes nothing for
                // an image.
                if (enter(node)) cmark_iter_reset(iter.get(), node, CMARK_EVENT_EXIT);
            } else {
                leave(node);
            }
        }
        // out_ is moved out, so a second render on the same writer starts from an unspecified
        // string.
        return std::move(out_);
    }

  private:
    // Starts a block on a fresh line.
    void cr() {
        // Empty output or output ending in a newline is left alone, so the first block gets no
        // leading newline and no blank lines appear between blocks.
        if (!out_.empty() && out_.back() != '\n') out_ += '\n';
    }

    // Returns true when the node's children are already written and must be skipped.
    bool enter(cmark_node* node) {
        switch (cmark_node_get_type(node)) {
            case CMARK_NODE_BLOCK_QUOTE:
                cr();
                out_ += "<blockquote>\n";
                break;
            case CMARK_NODE_LIST:
                open_list(node);
                break;
            case CMARK_NODE_ITEM:
                // In a tight list the paragraph writes no tag, so the text follows "<li>" on the
                // same line, giving "<li>one</li>".
                cr();
                out_ += "<li>";
                break;
            case CMARK_NODE_HEADING:
                open_heading(node);
                break;
            case CMARK_NODE_CODE_BLOCK:
                code_block(node);
                break;
            case CMARK_NODE_HTML_BLOCK:
                // Raw HTML is copied unescaped; the cr calls on both sides put it on its own
                // lines.
                cr();
                out_ += literal_of(node);
                cr();
                break;
            case CMARK_NODE_THEMATIC_BREAK:
                cr();
                out_ += "<hr />\n";
                break;
            case CMARK_NODE_PARAGRAPH:
                if (!in_tight_list(node)) {
                    cr();
                    out_ += "<p>";
                }
                break;
            case CMARK_NODE_TEXT:
                append_text(out_, literal_of(node));
                break;
            case CMARK_NODE_SOFTBREAK:
                out_ += '\n';
                break;
            case CMARK_NODE_LINEBREAK:
                out_ += "<br />\n";
                break;
            case CMARK_NODE_CODE:
                out_ += "<code>";
                append_code(out_, literal_of(node));
                out_ += "</code>";
                break;
            case CMARK_NODE_HTML_INLINE:
                out_ += literal_of(node);
                break;
            case CMARK_NODE_EMPH:
                out_ += "<em>";
                break;
            case CMARK_NODE_STRONG:
                out_ += "<strong>";
                break;
            case CMARK_NODE_LINK:
                open_link(node);
                break;
            case CMARK_NODE_IMAGE:
                image(node);
                return true;
            default:
                break;
        }
        return false;
    }

    void leave(cmark_node* node) {
        switch (cmark_node_get_type(node)) {
            case CMARK_NODE_BLOCK_QUOTE:
                cr();
                out_ += "</blockquote>\n";
                break;
            case CMARK_NODE_LIST:
                cr();
                out_ +=
                    cmark_node_get_list_type(node) == CMARK_ORDERED_LIST ? "</ol>\n" : "</ul>\n";
                break;
            case CMARK_NODE_ITEM:
                // No cr here: after a loose paragraph out_ already ends in "</p>\n", and in a
                // tight item the tag closes right after the text.
                out_ += "</li>\n";
                break;
            case CMARK_NODE_HEADING:
                out_ += "</h" + std::to_string(cmark_node_get_heading_level(node)) + ">\n";
                break;
            case CMARK_NODE_PARAGRAPH:
                if (!in_tight_list(node)) out_ += "</p>\n";
                break;
            case CMARK_NODE_EMPH:
                out_ += "</em>";
                break;
            case CMARK_NODE_STRONG:
                out_ += "</strong>";
                break;
            case CMARK_NODE_LINK:
                out_ += "</a>";
                break;
            default:
                break;
        }
    }

    void open_list(cmark_node* list) {
        cr();
        if (cmark_node_get_list_type(list) != CMARK_ORDERED_LIST) {
            out_ += "<ul>\n";
            return;
        }
        // CommonMark numbers ordered lists with decimal digits only.
        out_ += "<ol type=\"1\"";
        // A list numbered from 3 gets start="3"; one numbered from 1 gets no start attribute.
        if (int start = cmark_node_get_list_start(list); start != 1) {
            out_ += " start=\"" + std::to_string(start) + "\"";
        }
        out_ += ">\n";
    }

    void open_heading(cmark_node* heading) {
        cr();
        const std::string level = std::to_string(cmark_node_get_heading_level(heading));
        out_ += "<h" + level + " id=\"";
        // plain_text makes its own guarded call. This is allowed here because render's call has
        // already returned. Two headings "Setup" get the ids setup and setup-1.
        append_code(out_, ids_.next(plain_text(memory_, heading)));
        out_ += "\">";
    }

    void code_block(cmark_node* block) {
        cr();
        out_ += "<pre><code";
        // The language is the info string's first word, as in ```rust ignore; any of
        // Markdown's white space characters ends it.
        std::string_view info = string_or_empty(cmark_node_get_fence_info(block));
        // With no white space, find_first_of returns npos and substr keeps the whole info string.
        // "rust ignore" gives rust, and an empty info string gives no class attribute.
        std::string_view language = info.substr(0, info.find_first_of(" \t\n\v\f\r"));
        if (!language.empty()) {
            out_ += " class=\"language-";
            append_code(out_, language);
            out_ += "\"";
        }
        out_ += ">";
        append_code(out_, literal_of(block));
        out_ += "</code></pre>\n";
    }

    void title_attribute(cmark_node* node) {
        std::string_view title = string_or_empty(cmark_node_get_title(node));
        // A link or image without a title gets no title attribute at all.
        if (title.empty()) return;
        out_ += " title=\"";
        append_text(out_, title);
        out_ += "\"";
    }

    void open_link(cmark_node* link) {
        out_ += "<a href=\"";
        append_href(out_, string_or_empty(cmark_node_get_url(link)));
        out_ += "\"";
        title_attribute(link);
        out_ += ">";
    }

    void image(cmark_node* image) {
        out_ += "<img src=\"";
        append_href(out_, string_or_empty(cmark_node_get_url(image)));
        out_ += "\" alt=\"";
        // The alt text is the image's children flattened to plain text, which is why enter skips
        // writing those children as HTML.
        append_text(out_, plain_text(memory_, image));
        out_ += "\"";
        title_attribute(image);
        out_ += " />";
    }

    CmarkMemory& memory_;
    std::string out_;
    HeadingIds ids_;
};

// The document tree, which lives in `memory` (and is freed with it).
cmark_node* parse(CmarkMemory& memory, std::string_view markdown) {
    // The lambda holds only cmark calls on pointers, as run requires. If an allocation fails,
    // cmark_parser_free is skipped, but the parser's blocks are linked into memory and are freed
    // with it.
    return memory.run([&memory, markdown] {
        // Raw HTML stays in the tree with the default options; the writer passes it through.
        cmark_parser* parser = cmark_parser_new_with_mem(CMARK_OPT_DEFAULT, memory.mem());
        cmark_parser_feed(parser, markdown.data(), markdown.size());
        cmark_node* document = cmark_parser_finish(parser);
        cmark_parser_free(parser);
        return document;
    });
}

}  // namespace

std::string to_html(std::string_view markdown) {
    // The tree lives only as long as this memory, so it is freed on return, after the HTML has
    // been built into its own string.
    CmarkMemory memory;
    return render_html(memory, markdown);
}

std::string render_html(CmarkMemory& memory, std::string_view markdown) {
    cmark_node* document = parse(memory, markdown);
    // A null tree renders as empty text rather than being walked.
    if (document == nullptr) return {};
    return HtmlWriter(memory).render(document);
}

}  // namespace keldra::markdown
