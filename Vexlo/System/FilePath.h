#pragma once

#include "Vexlo/Core/CharString.h"

namespace Vexlo::System {

// A file path with '/' as its only separator and the path arithmetic the
// rest of the system relies on. Functions that return char* hand out a new
// array that the caller frees with delete[], also when it is empty.
class CFilePath
{
public:
    CFilePath() = default;
    explicit CFilePath(const char* path);
    // With adopt, takes ownership of a new[] array; without, copies it.
    CFilePath(char* path, bool adopt);
    CFilePath(const CFilePath& other) = default;
    CFilePath& operator=(const CFilePath& other) = default;

    // Hands the text over and leaves the path empty; never null.
    char* Detach();
    const char* GetPath() const { return m_path.GetString(); }
    int GetLength() const { return m_path.GetLength(); }
    bool IsEmpty() const { return m_path.GetLength() == 0; }

    bool IsAbsolute() const;
    // Up to and including the last '/'; "" without one.
    char* GetFolder() const;
    // From the last '.' of the last component on, dot included.
    char* GetExtension() const;
    // The last non-empty component; a trailing '/' is skipped.
    char* GetLastComponent() const;
    // The last component without the text from its last '.' on.
    char* GetBaseName() const;

    // Inserts before the extension's dot; nothing without an extension.
    void InsertBeforeExtension(const char* text);
    void Append(const char* component);
    void EnsureTrailingSlash();
    int ConvertBackslashes();
    // Backslashes become '/' and runs of '/' collapse; "." and ".." stay.
    void Normalize();
    // Drops the last component, or appends ".." when it cannot.
    void GoToParent();
    // Joins a relative path to the base folder; false for an absolute path.
    bool MakeAbsolute(const char* baseFolder);
    // Strips the base folder from the front of the path; false when the
    // path does not lie inside it.
    bool MakeRelative(const char* baseFolder);

private:
    bool EndsWithSlash() const;
    // Start of the last component (after the last '/'), or 0.
    int LastComponentStart() const;
    // Index of the dot that starts the extension, or -1.
    int ExtensionDot() const;

    Core::CCharString m_path;
};

} // namespace Vexlo::System
