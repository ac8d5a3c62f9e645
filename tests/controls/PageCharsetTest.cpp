/*
 * Tests how a page's character set is found, declared and converted, on short strings without any
 * file. DeclaredCharset reports the set and what decided it, and DeclaringCharset writes a new
 * declaration into the page. SystemTextToPage turns a control's windows-1252 text into the page's
 * set, while TranscodeMarkup does the same for the page's own text and refuses what it cannot
 * carry over. Expected results are written as bytes, so the source file's own encoding plays no
 * part.
 */
#include "base/DtcError.h"
#include "controls/page/PageCharset.h"

#include <gtest/gtest.h>

using namespace pv;
using page::CharsetDeclaration;

TEST(PageCharset, TheDeclarationIsFoundAsBrowsersFindIt) {
    using By = CharsetDeclaration::By;
    // Longer than 1024 bytes, so a declaration behind it lies outside the part that is searched.
    const std::string filler(1100, ' ');
    struct Case {
        std::string page, charset;
        By by;
    } cases[] = {
        {"<html><p>plain", "windows-1252", By::Default},
        {"\xEF\xBB\xBF<meta charset=windows-1252>", "UTF-8", By::ByteOrderMark},
        {"\xFF\xFE<\0h\0", "UTF-16LE", By::ByteOrderMark},
        {"<!DOCTYPE html><html lang=en><head><META CHARSET='UTF-8'>", "UTF-8", By::Meta},
        {"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=ISO-8859-15\">", "ISO-8859-15", By::Meta},
        {"<meta content=\"text/html; charset=utf-8\" http-equiv=content-type>", "UTF-8", By::Meta},
        // Without the pragma a content attribute says nothing.
        {"<meta content=\"text/html; charset=utf-8\">", "windows-1252", By::Default},
        {"<!-- <meta charset=utf-8> --><p>", "windows-1252", By::Default},
        {"<div title='<meta charset=utf-8>'>", "windows-1252", By::Default},
        {"<meta charset=nonsense><meta charset=shift_jis>", "Shift_JIS", By::Meta},
        {"<meta charset=utf-16>", "UTF-8", By::Meta},
        {"<meta charset=x-user-defined>", "windows-1252", By::Meta},
        {"<p>" + filler + "<meta charset=utf-8>", "windows-1252", By::Default},  // past the first 1024 bytes
        {"<meta charset=\"utf-8", "windows-1252", By::Default},                    // cut short
    };
    // Both fields are compared because windows-1252 can be a declared set or merely the default,
    // and only by tells them apart.
    for (const Case& c : cases) {
        CharsetDeclaration found = page::DeclaredCharset(c.page);
        EXPECT_EQ(found.charset, c.charset) << c.page.substr(0, 80);
        EXPECT_EQ(found.by, c.by) << c.page.substr(0, 80);
    }
}

TEST(PageCharset, TheDeclarationIsWrittenWhereItStandsOrAtTheHead) {
    // An existing declaration keeps its quotes and attributes and only the set's name changes.
    // Otherwise a new tag goes after the head tag, on its own line if the head tag ends one, or
    // after the doctype, or at the very start. A header element must not be taken for the head.
    struct Case {
        const char* page;
        const char* written;
    } cases[] = {
        {"<head><meta charset=\"windows-1252\">", "<head><meta charset=\"utf-8\">"},
        {"<meta http-equiv=Content-Type content='text/html; charset=iso-8859-1'>",
         "<meta http-equiv=Content-Type content='text/html; charset=utf-8'>"},
        {"<!DOCTYPE html>\n<html>\n<head>\n<title>", "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>"},
        {"<!DOCTYPE html><p>x", "<!DOCTYPE html><meta charset=\"utf-8\"><p>x"},
        {"<header>", "<meta charset=\"utf-8\"><header>"},
    };
    for (const Case& c : cases) EXPECT_EQ(page::DeclaringCharset(c.page, "UTF-8"), c.written) << c.page;
}

TEST(PageCharset, AControlsTextReachesThePageInItsSet) {
    // windows-1252 bytes, a reference to a character windows-1252 lacks, one to markup, and the
    // same in a script and a comment, where references are not read.
    const std::string text = "<p title=\"Gen\xe8ve &#26481;\">Z\xfcrich &#x6771; &#60; \x80</p>"
                             "<script>s = '\xe9&#26481;';</script><!-- &#26481; -->";
    // Reference 26481 is the character U+6771. UTF-8 and Shift_JIS have it, so it becomes bytes
    // there; the other two sets keep the reference as written. Reference 60 stays everywhere,
    // since as a bare character it would open a tag. The euro, byte 80 in windows-1252, becomes A4
    // in ISO-8859-15 and reference 8364 in Shift_JIS, which lacks it.
    struct Case {
        const char* charset;
        std::string page;
    } cases[] = {
        {"windows-1252", text},
        {"UTF-8", "<p title=\"Gen\xc3\xa8ve \xe6\x9d\xb1\">Z\xc3\xbcrich \xe6\x9d\xb1 &#60; \xe2\x82\xac</p>"
                  "<script>s = '\xc3\xa9&#26481;';</script><!-- &#26481; -->"},
        {"ISO-8859-15", "<p title=\"Gen\xe8ve &#26481;\">Z\xfcrich &#x6771; &#60; \xa4</p>"
                        "<script>s = '\xe9&#26481;';</script><!-- &#26481; -->"},
        {"Shift_JIS", "<p title=\"Gen&#232;ve \x93\x8c\">Z&#252;rich \x93\x8c &#60; &#8364;</p>"
                      "<script>s = '&#233;&#26481;';</script><!-- &#26481; -->"},
    };
    for (const Case& c : cases) {
        CharsetEncoder encoder(c.charset);
        EXPECT_EQ(page::SystemTextToPage(text, encoder), c.page) << c.charset;
    }
}

TEST(PageCharset, APagesOwnTextChangesSetUnlessAScriptWouldChangeMeaning) {
    CharsetEncoder cp1252("windows-1252"), utf8("UTF-8");
    EXPECT_EQ(page::TranscodeMarkup("<p>Z\xfcrich</p>", "windows-1252", utf8, "p.html", 1), "<p>Z\xc3\xbcrich</p>");
    // What windows-1252 lacks becomes a reference in text and in comments, where that does not
    // alter how the page behaves.
    EXPECT_EQ(page::TranscodeMarkup("<p>\xe6\x9d\xb1 \xc3\xa9</p><!-- \xe6\x9d\xb1 -->", "UTF-8", cp1252, "p.html", 1),
              "<p>&#26481; \xe9</p><!-- &#26481; -->");
    struct Case {
        std::string text;
        const char* message;
    } refused[] = {
        {"<p>\n\n<script>\nalert('\xe6\x9d\xb1')</script>", "p.html, line 8: a script or style holds the character U+6771"},
        {"<p>\n<STYLE>p::before { content: '\xe2\x9c\x93' }</STYLE>", "p.html, line 6: a script or style holds the character U+2713"},
        {"<p>\n\n\xfc", "p.html, line 7: a byte that is no character of UTF-8"},
    };
    for (const Case& c : refused) {
        try {
            page::TranscodeMarkup(c.text, "UTF-8", cp1252, "p.html", 5);
            ADD_FAILURE() << c.text;
        } catch (const DtcError& e) {
            // Only the start of the description is compared, so more text may follow it.
            EXPECT_EQ(e.description().rfind(c.message, 0), 0u) << e.description();
        }
    }
}
