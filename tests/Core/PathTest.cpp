/*
 * Checks path editing, file system helpers, folder listing and the lookup of standard folders. The
 * pure path tests run tables of input and expected text through CFilePath, with small helpers that
 * turn raw results into std::string for comparison. The file system tests work on real entries
 * below a temporary folder, and the standard folder tests steer the result through environment
 * variables and a small settings file.
 */
#include "Vexlo/System/FilePath.h"
#include "Vexlo/System/FileSystem.h"
#include "Vexlo/System/FolderWalker.h"
#include "Vexlo/System/StandardFolders.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <sys/stat.h>

#include "TestSupport/ScopedEnvironment.h"
#include "TestSupport/TempFolder.h"

using namespace Vexlo::System;

namespace {

// Takes over a new[] text returned by the path functions.
std::string Take(char* text)
{
    // The array is released with delete[] on return. Null becomes a visible marker, because
    // building a std::string from a null pointer is undefined.
    std::unique_ptr<char[]> owned(text);
    return owned ? std::string(owned.get()) : std::string("<null>");
}

std::string Normalized(const char* path)
{
    CFilePath p(path);
    p.Normalize();
    // The text is copied into the returned std::string before p is destroyed, so no pointer into
    // the path escapes.
    return p.GetPath();
}

std::string Parent(const char* path)
{
    CFilePath p(path);
    p.GoToParent();
    return p.GetPath();
}

int Mode(const std::string& path)
{
    struct stat info;
    // The mask keeps the permission bits plus set-user-ID, set-group-ID and sticky, and drops the
    // file type. A failed stat gives -1, which no masked mode can equal.
    return stat(path.c_str(), &info) == 0 ? static_cast<int>(info.st_mode & 07777) : -1;
}

} // namespace

// Normalising turns backslashes into slashes and squeezes runs of them into one. It keeps a
// trailing slash and does not resolve "." or "..", so "./a/../b" stays as it is.
TEST(FilePath, Normalize)
{
    const struct { const char* path; const char* expected; } cases[] = {
        {"a\\b//c/", "a/b/c/"},
        {"//x", "/x"},
        {"name", "name"},
        {"./a/../b", "./a/../b"},
        {"/a///b\\\\c", "/a/b/c"},
        {"\\\\server\\share", "/server/share"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, Normalized(c.path)) << c.path;
}

// The last component is cut off where a parent remains in the text, and a trailing slash survives:
// "/a/b/" gives "/a/". With a single component, or with "..", another ".." is added instead, so
// "a/.." becomes "a/../..". A trailing "." counts for nothing: "a/b/." gives "a".
TEST(FilePath, GoToParent)
{
    const struct { const char* path; const char* expected; } cases[] = {
        {"/a/b", "/a"},
        {"/a/b/", "/a/"},
        {"/a", "/a/.."},
        {"a", "a/.."},
        {"a/..", "a/../.."},
        {".", ".."},
        {"", ".."},
        {"/a/./", "/"},
        {"a/b/.", "a"},
        {"a\\\\b", "a"},
        {"/", "/.."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, Parent(c.path)) << c.path;
}

// The folder part runs up to and including the last slash, while the last component ignores a
// trailing slash. So "/a/b.d/" has no extension, as nothing follows its last slash, yet its base
// name is "b", taken from the component "b.d". Just the last dot counts: "archive.tar.gz" splits
// into "archive.tar" and ".gz".
TEST(FilePath, ComponentQueries)
{
    // A dot in a folder name is no extension: "/x.y/z" has none.
    const struct { const char* path; const char* folder; const char* extension;
                   const char* last; const char* base; } cases[] = {
        {"/a/b/skin.xml", "/a/b/", ".xml", "skin.xml", "skin"},
        {"/a/b/", "/a/b/", "", "b", "b"},
        {"/x.y/z", "/x.y/", "", "z", "z"},
        {"/x/z", "/x/", "", "z", "z"},
        {"/a/b.d/", "/a/b.d/", "", "b.d", "b"},
        {"archive.tar.gz", "", ".gz", "archive.tar.gz", "archive.tar"},
        {"name", "", "", "name", "name"},
        {"name/", "name/", "", "name", "name"},
        {"/", "/", "", "", ""},
        {"", "", "", "", ""},
    };
    for (const auto& c : cases) {
        const CFilePath p(c.path);
        EXPECT_EQ(c.folder, Take(p.GetFolder())) << c.path;
        EXPECT_EQ(c.extension, Take(p.GetExtension())) << c.path;
        EXPECT_EQ(c.last, Take(p.GetLastComponent())) << c.path;
        EXPECT_EQ(c.base, Take(p.GetBaseName())) << c.path;
    }
    EXPECT_TRUE(CFilePath("/a").IsAbsolute());
    EXPECT_FALSE(CFilePath("a/b").IsAbsolute());
    EXPECT_FALSE(CFilePath("").IsAbsolute());
}

TEST(FilePath, Editing)
{
    // Without an extension the insertion does nothing, and the dot in "/x.y/z" belongs to the
    // folder, so that path stays unchanged too.
    const struct { const char* path; const char* insert; const char* expected; } inserts[] = {
        {"/p/preset.xml", "_2", "/p/preset_2.xml"},
        {"/x.y/z", "_2", "/x.y/z"},
        {"name", "_2", "name"},
    };
    for (const auto& c : inserts) {
        CFilePath p(c.path);
        p.InsertBeforeExtension(c.insert);
        EXPECT_EQ(c.expected, std::string(p.GetPath())) << c.path;
    }

    // Append puts in a slash only where one is needed: none after an empty path, none after an
    // existing slash. An empty component still adds it, so "/p" becomes "/p/".
    const struct { const char* path; const char* component; const char* expected; } appends[] = {
        {"", "a", "a"},
        {"/p", "a", "/p/a"},
        {"/p/", "a", "/p/a"},
        {"/p", "", "/p/"},
    };
    for (const auto& c : appends) {
        CFilePath p(c.path);
        p.Append(c.component);
        EXPECT_EQ(c.expected, std::string(p.GetPath())) << c.path;
    }

    CFilePath empty;
    // An empty path must stay empty, since adding a slash would turn it into the root folder.
    empty.EnsureTrailingSlash();
    EXPECT_STREQ("", empty.GetPath());

    CFilePath windows("a\\b\\c");
    // The return value is the number of characters replaced, here the two backslashes.
    EXPECT_EQ(2, windows.ConvertBackslashes());
    EXPECT_STREQ("a/b/c", windows.GetPath());
}

TEST(FilePath, DetachHandsOverTheTextAndEmptiesThePath)
{
    CFilePath p("/a/b");
    // Detach passes the array to the caller, who frees it with delete[], here through Take. The
    // path is left empty but usable.
    EXPECT_EQ("/a/b", Take(p.Detach()));
    EXPECT_STREQ("", p.GetPath());
    EXPECT_EQ("", Take(p.Detach()));   // an empty path still gives an array

    // The test never frees this array: the true argument hands it to the path. It must carry its
    // own terminator, hence 4 characters for "x/y".
    CFilePath adopted(new char[4]{'x', '/', 'y', '\0'}, true);
    EXPECT_STREQ("x/y", adopted.GetPath());
}

// The result tells whether the base was put in front. The base is normalised first, so "//base\x"
// with "a" gives "/base/x/a". An empty path yields the base with a trailing slash, and a path that
// is already absolute is left alone with false.
TEST(FilePath, MakeAbsolute)
{
    const struct { const char* path; const char* base; const char* expected; bool result; } cases[] = {
        {"a/b", "/base", "/base/a/b", true},
        {"a", "/base/", "/base/a", true},
        {"a", "//base\\x", "/base/x/a", true},
        {"", "/base", "/base/", true},
        {"/abs", "/base", "/abs", false},
    };
    for (const auto& c : cases) {
        CFilePath p(c.path);
        EXPECT_EQ(c.result, p.MakeAbsolute(c.base)) << c.path;
        EXPECT_EQ(c.expected, std::string(p.GetPath())) << c.path;
    }
}

// The base has to end at a component boundary: "/home/x/PresetsOld/a" begins with the text
// "/home/x/Presets", but the next character is no slash, so it does not match. A path equal to its
// base is refused as well, as nothing would remain.
TEST(FilePath, MakeRelative)
{
    // Linux tells names apart by case, so a base in other letter case does
    // not match; the path is still left normalised.
    const struct { const char* path; const char* base; const char* expected; bool result; } cases[] = {
        {"/home/x/Presets/a.preset", "/home/x/Presets", "a.preset", true},
        {"/home/x/Presets/a.preset", "/home/x/Presets/", "a.preset", true},
        {"//home//x\\sub\\a", "/home/x", "sub/a", true},
        {"/home/x/Presets/a.preset", "/home/x/presets", "/home/x/Presets/a.preset", false},
        {"/home/x/PresetsOld/a", "/home/x/Presets", "/home/x/PresetsOld/a", false},
        {"/home/x", "/home/x", "/home/x", false},
    };
    for (const auto& c : cases) {
        CFilePath p(c.path);
        EXPECT_EQ(c.result, p.MakeRelative(c.base)) << c.path << " in " << c.base;
        EXPECT_EQ(c.expected, std::string(p.GetPath())) << c.path << " in " << c.base;
    }
}

// FileExists answers true for folders too, so callers that need a regular file cannot rely on it
// alone. Null is accepted and answers false.
TEST(FileSystem, ExistenceTests)
{
    TempFolder temp;
    const std::string file = temp.Write("file.txt", "x");
    EXPECT_TRUE(FileExists(file.c_str()));
    EXPECT_FALSE(IsFolder(file.c_str()));
    EXPECT_TRUE(FileExists(temp.Path().c_str()));
    EXPECT_TRUE(IsFolder(temp.Path().c_str()));
    EXPECT_FALSE(FileExists((temp / "missing").c_str()));
    EXPECT_FALSE(IsFolder((temp / "missing").c_str()));
    EXPECT_FALSE(FileExists(nullptr));
    EXPECT_FALSE(IsFolder(nullptr));
}

// Success means that a folder is there afterwards, whether or not this call made it. New folders
// get mode 0700, which gives access to the owner alone. Missing parents are not created.
TEST(FileSystem, CreateFolder)
{
    TempFolder temp;
    const std::string folder = temp / "new";
    EXPECT_TRUE(CreateFolder(folder.c_str()));
    EXPECT_EQ(0700, Mode(folder));
    EXPECT_TRUE(CreateFolder(folder.c_str()));   // already there

    // A file of that name is not the folder that callers want to write into.
    const std::string file = temp.Write("file", "x");
    EXPECT_FALSE(CreateFolder(file.c_str()));
    EXPECT_FALSE(CreateFolder((temp / "missing/child").c_str()));
    EXPECT_FALSE(CreateFolder(nullptr));
}

TEST(FileSystem, CreateFolderRecursive)
{
    TempFolder temp;
    // Mixed separators, a double slash and a trailing slash must still yield the three folders a,
    // a/b and a/b/c.
    const std::string deep = temp / "a//b\\c/";
    EXPECT_TRUE(CreateFolderRecursive(deep.c_str()));
    for (const char* made : {"a", "a/b", "a/b/c"}) {
        EXPECT_TRUE(IsFolder((temp / made).c_str())) << made;
        EXPECT_EQ(0700, Mode(temp / made)) << made;
    }
    EXPECT_TRUE(CreateFolderRecursive((temp / "a/b").c_str()));

    // A plain file blocks the way both as the target itself and as an ancestor of it.
    temp.Write("file", "x");
    EXPECT_FALSE(CreateFolderRecursive((temp / "file").c_str()));
    EXPECT_FALSE(CreateFolderRecursive((temp / "file/x/y").c_str()));
    EXPECT_FALSE(CreateFolderRecursive(""));
    EXPECT_FALSE(CreateFolderRecursive(nullptr));

    // A relative path whose first component cannot be made must give up
    // instead of climbing through ever longer chains of "..".
    const std::string tooLong(300, 'n');
    EXPECT_FALSE(CreateFolderRecursive((tooLong + "/child").c_str()));
}

namespace {

// Sets are used because a directory listing comes in no fixed order.
struct Listing
{
    std::set<std::string> names;
    std::set<std::string> folders;
};

Listing Walk(CDirectoryWalker& walker)
{
    Listing listing;
    // First loads the first entry; before it a walker reports that it is done. Each name is copied
    // into the set before Next moves on.
    for (walker.First(); !walker.IsDone(); walker.Next()) {
        listing.names.insert(walker.GetValue());
        if (walker.IsFolder())
            listing.folders.insert(walker.GetValue());
    }
    return listing;
}

} // namespace

TEST(DirectoryWalker, ListsEveryEntryWithItsKind)
{
    TempFolder temp;
    CDirectoryWalker emptyWalker(temp.Path().c_str());
    // Constructing the walker does not position it on an entry. Even an empty folder then lists
    // "." and "..", which callers must skip themselves.
    EXPECT_TRUE(emptyWalker.IsDone());
    EXPECT_EQ(nullptr, emptyWalker.GetValue());
    EXPECT_EQ((std::set<std::string>{".", ".."}), Walk(emptyWalker).names);
    EXPECT_EQ(nullptr, emptyWalker.GetValue());

    temp.Write("file.txt", "x");
    ASSERT_TRUE(CreateFolder((temp / "sub").c_str()));
    CDirectoryWalker walker(temp.Path().c_str());
    const Listing listing = Walk(walker);
    EXPECT_EQ((std::set<std::string>{".", "..", "file.txt", "sub"}), listing.names);
    EXPECT_EQ((std::set<std::string>{".", "..", "sub"}), listing.folders);

    // A second walk starts over.
    EXPECT_EQ(listing.names, Walk(walker).names);
}

TEST(DirectoryWalker, MissingFolderAndClose)
{
    TempFolder temp;
    CDirectoryWalker missing((temp / "missing").c_str());
    // A folder that cannot be opened looks like a finished walk rather than raising an error.
    missing.First();
    EXPECT_TRUE(missing.IsDone());
    EXPECT_EQ(nullptr, missing.GetValue());
    EXPECT_FALSE(missing.IsFolder());

    CDirectoryWalker walker(temp.Path().c_str());
    walker.First();
    ASSERT_FALSE(walker.IsDone());
    walker.Close();
    EXPECT_TRUE(walker.IsDone());
    EXPECT_EQ(nullptr, walker.GetValue());
    // Next after Close must be harmless and leave the walker done.
    walker.Next();
    EXPECT_TRUE(walker.IsDone());
}

// An absolute XDG_CONFIG_HOME wins; a relative or null setting falls back to ".config" below HOME.
TEST(StandardFolders, PreferencesFollowTheConfigSetting)
{
    ScopedEnvironment env;
    env.Set("HOME", "/home/tester");
    env.Set("XDG_CONFIG_HOME", "/cfg");
    EXPECT_EQ("/cfg", Take(GetUserPreferencesFolder()));
    env.Set("XDG_CONFIG_HOME", "relative/cfg");   // only absolute settings count
    EXPECT_EQ("/home/tester/.config", Take(GetUserPreferencesFolder()));
    env.Set("XDG_CONFIG_HOME", nullptr);
    EXPECT_EQ("/home/tester/.config", Take(GetUserPreferencesFolder()));
}

// Walks up the order of precedence: first the default below HOME, then user-dirs.dirs in the
// config folder, then the environment variable, which wins over the file.
TEST(StandardFolders, DocumentsFromSettingUserDirsOrHome)
{
    TempFolder config;
    ScopedEnvironment env;
    env.Set("HOME", "/home/tester");
    env.Set("XDG_CONFIG_HOME", config.Path().c_str());
    env.Set("XDG_DOCUMENTS_DIR", nullptr);
    EXPECT_EQ("/home/tester/Documents", Take(GetUserDocumentsFolder()));

    // The reader has to pass over the comment line and the desktop entry, strip the quotes and
    // expand $HOME, which gives "/home/tester/Papers".
    config.Write("user-dirs.dirs",
                 "# written by the desktop\nXDG_DESKTOP_DIR=\"$HOME/Desk\"\n"
                 "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n");
    EXPECT_EQ("/home/tester/Papers", Take(GetUserDocumentsFolder()));
    // Rewriting the file changes the next answer, so the lookup must not keep an earlier result.
    config.Write("user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"/data/docs\"\n");
    EXPECT_EQ("/data/docs", Take(GetUserDocumentsFolder()));

    env.Set("XDG_DOCUMENTS_DIR", "/elsewhere");
    EXPECT_EQ("/elsewhere", Take(GetUserDocumentsFolder()));
}
