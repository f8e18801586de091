/*
 * Checks the string helpers that split a path into folder and file name, remove an extension and
 * shorten doubled slashes.
 */
#include "core/path_utils.h"

#include <gtest/gtest.h>

namespace pv {
namespace {

struct PathCase {
    const char* path;
    const char* expected;
};

// Runs f on each UTF-8 path and compares with the expected result, naming the path on a mismatch.
void expectAll(QString (*f)(const QString&), std::initializer_list<PathCase> cases) {
    for (const PathCase& c : cases) {
        EXPECT_EQ(f(QString::fromUtf8(c.path)), QString::fromUtf8(c.expected)) << c.path;
    }
}

TEST(PathUtils, FileNamePart) {
    expectAll(&FileNamePart, {{"/a/b.djvu", "b.djvu"},
                              {"b.djvu", "b.djvu"},
                              {"/a/", ""},
                              {"", ""},
                              {"/caf\xc3\xa9/\xc3\xa9t\xc3\xa9.djvu", "\xc3\xa9t\xc3\xa9.djvu"}});
}

TEST(PathUtils, FolderPart) {
    expectAll(&FolderPart, {{"/a/b.djvu", "/a/"}, {"b.djvu", ""}, {"/b.djvu", "/"}, {"", ""}});
}

TEST(PathUtils, StripExtension) {
    // The cut is made at the last dot even when that dot sits in a folder name, as /my.docs/book
    // giving /my shows. A dot at the very start is kept, and a trailing dot alone is removed.
    expectAll(&StripExtension, {{"book.djvu", "book"},
                                {".djvu", ".djvu"},
                                {"/my.docs/book", "/my"},
                                {"/a/b.c.djvu", "/a/b.c"},
                                {"", ""},
                                {"noext", "noext"},
                                {"a.", "a"}});
}

TEST(PathUtils, CollapseSeparatorsHalvesEachRunLeftToRight) {
    // Each "//" pair, scanned left to right, becomes one slash without rescanning, so three
    // slashes become two.
    expectAll(&CollapseSeparators, {{"/home//me", "/home/me"},
                                    {"/a//b///c", "/a/b//c"},
                                    {"//srv/share", "/srv/share"},
                                    {"///x", "//x"},
                                    {"rel//x", "rel/x"},
                                    {"/plain/path", "/plain/path"},
                                    {"", ""}});
}

}  // namespace
}  // namespace pv
