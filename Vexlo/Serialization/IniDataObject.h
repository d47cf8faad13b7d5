#pragma once
// A data stream over an INI document: each object is a section, its plain
// values are the keys of that section, and a nested object is the section
// whose name is the parent's section name + "/" + the value name. A root
// named Settings holding the object audio, which holds meter, gives the
// sections "Settings", "Settings/audio" and "Settings/audio/meter".
//
// Section and key names compare without regard to the case of ASCII
// letters. Texts are stored with XML character references (line breaks
// and other control characters, and spaces at either end, which INI readers
// trim, are written as "&#xHH;"); byte blocks as Base64; numbers as the XML
// data object prints them. The stream has no context.

#include <SimpleIni.h>

#include "Vexlo/Core/CharString.h"
#include "Vexlo/Core/Holder.h"
#include "Vexlo/Serialization/DataStream.h"

namespace Vexlo::Serialization {

// The case-insensitive, narrow-character document without repeated keys.
using CIniDocument = CSimpleIniA;

class CIniBaseDataObject : public virtual IReadWriteDataStream {
 public:
  // The stream over the section parentPath + "/" + name (just name for an
  // empty parent path) of a document owned elsewhere.
  CIniBaseDataObject(const char* parentPath, const char* name, CIniDocument* document);
  CIniBaseDataObject(const CIniBaseDataObject&) = delete;
  CIniBaseDataObject& operator=(const CIniBaseDataObject&) = delete;

  bool IsIncremental() const override;
  // Number texts are parsed as the XML data object parses them; text that
  // does not parse fails and leaves the variable as it was.
  bool ReadBool(const char* name, bool& value) const override;
  bool ReadInt(const char* name, int32_t& value) const override;
  bool ReadInt64(const char* name, int64_t& value) const override;
  bool ReadFloat(const char* name, float& value) const override;
  bool ReadDouble(const char* name, double& value) const override;
  // Sets text to null first.
  bool ReadString(const char* name, char*& text) const override;
  // A stored text that is no Base64 block (bad length) fails.
  bool ReadData(const char* name, void*& data, int& size) const override;
  bool ReadData(const char* name, void*& data, size_t& size) const override;
  // False when neither the object's section nor a section nested in it
  // exists.
  bool ReadObject(const char* name, IDeSerialize& object) const override;
  bool ReadDataInto(const char* name, void* buffer, size_t& size) const override;
  const Containers::IConstNamedAttributes* GetContext() const override;
  ~CIniBaseDataObject() override = default;

  // A key of that name, or a nested object's section.
  virtual bool HasValue(const char* name) const;

  // Every write first removes the value of that name.
  bool WriteBool(const char* name, const bool& value) override;
  bool WriteInt(const char* name, const int32_t& value) override;
  bool WriteInt64(const char* name, const int64_t& value) override;
  bool WriteFloat(const char* name, const float& value) override;
  bool WriteDouble(const char* name, const double& value) override;
  bool WriteString(const char* name, const char* text) override;
  bool WriteData(const char* name, const void* data, size_t size) override;
  // An object that writes nothing leaves no section.
  bool WriteObject(const char* name, const ISerialize& object) override;

  // Deletes the key of that name, or else the nested object's section with
  // the sections of everything nested in it.
  virtual bool RemoveValue(const char* name);
  // Deletes the object's section and every section nested in it.
  virtual void Clear();

  const char* GetSectionPath() const { return m_path.GetString(); }

 protected:
  CIniDocument* GetDocument() const { return m_document; }

 private:
  Core::CCharString ChildPath(const char* name) const;
  // The stored (encoded) text of a key of this section; null when absent.
  const char* FindText(const char* name) const;
  bool SetKey(const char* name, const char* storedText);
  // The section of the path, or any section nested in it, exists.
  bool HasSectionTree(const char* path) const;
  // Deletes the section and all sections below it.
  void RemoveSectionTree(const char* path);

  Core::CCharString m_name;
  Core::CCharString m_parentPath;
  Core::CCharString m_path;
  CIniDocument* m_document;
};

// Owns the document; the root object's section is its name.
class CIniDataObject : public Core::THolder<CIniDocument>, public CIniBaseDataObject {
 public:
  explicit CIniDataObject(const char* rootName);
  ~CIniDataObject() override = default;

  // Clears the root object, then merges the file's sections and keys into
  // the document. False when the file cannot be opened or read.
  bool LoadFile(const char* path);
  // Writes the whole document: each section as a "[name]" header followed
  // by one "key = value" line per key.
  bool SaveFile(const char* path) const;
};

}  // namespace Vexlo::Serialization
