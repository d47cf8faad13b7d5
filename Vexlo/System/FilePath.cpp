/*
 * Does path arithmetic purely on text, without asking the file system whether anything exists. The
 * queries find the last '/' or '.' by scanning backwards and copy the wanted piece into a new
 * array. The editing functions change the held string in place, and those that compare or climb
 * folders normalize it first, so that they meet single '/' separators only.
 */
#include "Vexlo/System/FilePath.h"

#include <cstring>

namespace Vexlo::System {

namespace {

char* NewText(const char* text, int count)
{
    char* result = new char[count + 1];
    if (count > 0)
        std::memcpy(result, text, count);
    result[count] = '\0';
    return result;
}

char* NewText(const char* text) { return NewText(text, static_cast<int>(std::strlen(text))); }

int LastIndexOf(const char* text, int length, char c)
{
    for (int i = length - 1; i >= 0; --i)
        if (text[i] == c)
            return i;
    // Callers add 1 to the result, so "not found" becomes index 0 or a count of 0 without a
    // special case.
    return -1;
}

// [begin, end) of the last non-empty component, trailing '/' skipped.
void FindLastComponent(const char* text, int length, int& begin, int& end)
{
    // For "/a/b//" this gives begin 3 and end 4, the "b"; a path of slashes alone gives an empty
    // range at 0.
    end = length;
    while (end > 0 && text[end - 1] == '/')
        --end;
    begin = end;
    while (begin > 0 && text[begin - 1] != '/')
        --begin;
}

bool IsComponent(const char* text, int begin, int end, const char* name)
{
    const int length = static_cast<int>(std::strlen(name));
    return end - begin == length && std::strncmp(text + begin, name, length) == 0;
}

} // namespace

CFilePath::CFilePath(const char* path) : m_path(path) {}

CFilePath::CFilePath(char* path, bool adopt) : m_path(path, adopt) {}

char* CFilePath::Detach()
{
    char* text = m_path.Detach();
    // An empty array stands in for null, so the caller can use and delete[] the result without a
    // check.
    return text ? text : NewText("", 0);
}

bool CFilePath::IsAbsolute() const { return GetPath()[0] == '/'; }

bool CFilePath::EndsWithSlash() const
{
    const int length = GetLength();
    return length > 0 && GetPath()[length - 1] == '/';
}

int CFilePath::LastComponentStart() const { return LastIndexOf(GetPath(), GetLength(), '/') + 1; }

int CFilePath::ExtensionDot() const
{
    // Only the last component counts: a dot in a folder name is no extension.
    const int start = LastComponentStart();
    const int dot = LastIndexOf(GetPath() + start, GetLength() - start, '.');
    return dot < 0 ? -1 : start + dot;
}

char* CFilePath::GetFolder() const
{
    return NewText(GetPath(), LastIndexOf(GetPath(), GetLength(), '/') + 1);
}

char* CFilePath::GetExtension() const
{
    // A trailing '/' is not skipped here, unlike in GetBaseName: "a.b/" has no extension. A name
    // such as ".rc" is all extension.
    const int dot = ExtensionDot();
    return dot < 0 ? NewText("", 0) : NewText(GetPath() + dot);
}

char* CFilePath::GetLastComponent() const
{
    if (LastIndexOf(GetPath(), GetLength(), '/') < 0)
        return NewText(GetPath());
    int begin = 0, end = 0;
    FindLastComponent(GetPath(), GetLength(), begin, end);
    return NewText(GetPath() + begin, end - begin);
}

char* CFilePath::GetBaseName() const
{
    int begin = 0, end = 0;
    FindLastComponent(GetPath(), GetLength(), begin, end);
    // The dot index is relative to begin, so it is also the length of the name in front of the
    // dot; ".rc" gives an empty base name.
    const int dot = LastIndexOf(GetPath() + begin, end - begin, '.');
    return NewText(GetPath() + begin, dot < 0 ? end - begin : dot);
}

void CFilePath::InsertBeforeExtension(const char* text)
{
    const int dot = ExtensionDot();
    if (dot >= 0 && text)
        m_path.Insert(text, dot);
}

void CFilePath::Append(const char* component)
{
    EnsureTrailingSlash();
    m_path.AppendText(component, false);
}

void CFilePath::EnsureTrailingSlash()
{
    // An empty path stays empty, because a lone '/' would turn a relative path into the root
    // folder.
    if (GetLength() > 0 && !EndsWithSlash())
        m_path.AppendText("/", false);
}

int CFilePath::ConvertBackslashes() { return m_path.ReplaceAll("\\", "/"); }

void CFilePath::Normalize()
{
    ConvertBackslashes();
    const char* text = GetPath();
    const int length = GetLength();
    Core::CCharString rebuilt;
    rebuilt.Reserve(length, false);
    int runStart = 0;
    // The loop runs one step past the text to flush the last stretch. With "a//b", i = 2 copies
    // "a/" and moves runStart to 3, then i = 4 copies "b".
    for (int i = 0; i <= length; ++i) {
        // Copy each stretch that ends in front of a repeated '/'.
        if (i == length || (text[i] == '/' && i > 0 && text[i - 1] == '/')) {
            rebuilt.AppendChars(text + runStart, i - runStart, false);
            runStart = i + 1;
        }
    }
    m_path.AssignFrom(rebuilt, true);
}

void CFilePath::GoToParent()
{
    Normalize();
    // Repeats only after dropping a "." component, which names the same folder and so does not
    // count as a step up: "a/b/." becomes "a/b", then "a". Each repeat shortens the text, so the
    // loop ends.
    for (;;) {
        const char* text = GetPath();
        const int length = GetLength();
        int begin = 0, end = 0, cut = 0;
        if (EndsWithSlash()) {
            end = length - 1;
            begin = LastIndexOf(text, end, '/') + 1;
            // Cutting at begin keeps the '/' before the component, so "a/b/" becomes "a/" and the
            // path still ends in a slash.
            cut = begin > 0 ? begin : -1;
        } else {
            cut = LastIndexOf(text, length, '/');
            begin = cut + 1;
            end = length;
        }
        const bool isDot = IsComponent(text, begin, end, ".");
        // Nothing can be dropped from a first component, with or without a leading '/', or from
        // "..", so "a" becomes "a/.." and "../.." grows by one more "..".
        if (cut == 0 || IsComponent(text, begin, end, "..") || (cut < 0 && !isDot)) {
            EnsureTrailingSlash();
            m_path.AppendText("..", false);
            return;
        }
        m_path.Truncate(cut < 0 ? 0 : cut, false);
        if (!isDot)
            return;
    }
}

bool CFilePath::MakeAbsolute(const char* baseFolder)
{
    if (IsAbsolute())
        return false;
    CFilePath result(baseFolder);
    result.Normalize();
    result.EnsureTrailingSlash();
    // Only the base was normalized; the relative part is joined as it stands, so "../b" on "/a"
    // gives "/a/../b".
    result.m_path.AppendString(m_path, false);
    m_path.AssignFrom(result.m_path, true);
    return true;
}

bool CFilePath::MakeRelative(const char* baseFolder)
{
    // This change remains even when the function returns false.
    Normalize();
    CFilePath base(baseFolder);
    // Normalize turns this into a '/' and merges it with one already there. The closing slash
    // makes the match end at a component border, so base "/a" fits "/a/b" but not "/ab", nor "/a"
    // itself.
    base.m_path.AppendText("\\", false);
    base.Normalize();
    // Linux file systems tell names apart by case, so the base must match
    // exactly; a case-blind match could strip a folder that is not the base.
    const int baseLength = base.GetLength();
    if (std::strncmp(GetPath(), base.GetPath(), baseLength) != 0)
        return false;
    Core::CCharString remainder;
    m_path.AssignSubStringTo(baseLength, -1, remainder);
    m_path.AssignFrom(remainder, true);
    return true;
}

} // namespace Vexlo::System
