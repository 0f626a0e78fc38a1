#pragma once
// A thin class over the expat parser: expat's callbacks become virtual operations, each
// doing nothing here. A handler stops the parse with StopWithException; the exception then
// leaves the parse call, never expat itself.
#include <expat.h>

#include <cstdio>
#include <exception>
#include <string_view>

class expatpp {
 public:
  explicit expatpp(bool createParser = true);
  expatpp(const expatpp&) = delete;
  expatpp& operator=(const expatpp&) = delete;
  virtual ~expatpp();

  virtual void OnStartElement(const XML_Char* name, const XML_Char** attributes);
  virtual void OnEndElement(const XML_Char* name);
  virtual void OnCharacterData(const XML_Char* text, int length);  // not zero-terminated
  virtual void OnProcessingInstruction(const XML_Char* target, const XML_Char* data);
  virtual void OnDefault(const XML_Char* text, int length);
  // 0 makes expat treat a document that is not standalone as an error.
  virtual int OnNotStandalone();
  virtual void OnUnparsedEntityDecl(const XML_Char* entityName, const XML_Char* base, const XML_Char* systemId,
                                    const XML_Char* publicId, const XML_Char* notationName);
  virtual void OnNotationDecl(const XML_Char* notationName, const XML_Char* base, const XML_Char* systemId,
                              const XML_Char* publicId);
  virtual void OnStartNamespaceDecl(const XML_Char* prefix, const XML_Char* uri);
  virtual void OnEndNamespaceDecl(const XML_Char* prefix);
  virtual void OnAttlistDecl(const XML_Char* elementName, const XML_Char* attributeName, const XML_Char* type,
                             const XML_Char* defaultValue, int isRequired);
  virtual void OnEndCdataSection();
  virtual void OnEndDoctypeDecl();
  virtual void OnComment(const XML_Char* text);
  virtual void OnElementDecl(const XML_Char* name, XML_Content* model);  // the model is freed after the call
  virtual void OnEntityDecl(const XML_Char* entityName, int isParameterEntity, const XML_Char* value,
                            int valueLength, const XML_Char* base, const XML_Char* systemId,
                            const XML_Char* publicId, const XML_Char* notationName);
  virtual void OnSkippedEntity(const XML_Char* entityName, int isParameterEntity);
  virtual void OnStartCdataSection();
  virtual void OnStartDoctypeDecl(const XML_Char* doctypeName, const XML_Char* systemId, const XML_Char* publicId,
                                  int hasInternalSubset);
  virtual void OnXmlDecl(const XML_Char* version, const XML_Char* encoding, int standalone);

  // Reads the file in pieces of 512 bytes as one document; 0 without a file or at an error.
  virtual int ParseFromFile(std::FILE* file);
  // Parses the whole text as one document; 1 for success, 0 for an error.
  virtual int ParseText(std::string_view text);
  virtual void FreeParser();
  // Makes the parser ready for a new document when it has parsed before.
  virtual void RestartParser();
  virtual void RegisterHandlers();
  // Called after the final piece of a document with its status.
  virtual void OnParseEnd(int status);

  // One piece of the current document; the final piece ends it. Rethrows the exception
  // that a handler stopped the parse with.
  int ParseBuffer(const char* bytes, int length, bool final);

 protected:
  // Stops the parse at once; the exception leaves the current ParseBuffer call.
  void StopWithException(std::exception_ptr exception);

 private:
  friend class ExpatHandlerGuard;

  XML_Parser parser_ = nullptr;
  bool parsed_ = false;
  std::exception_ptr pending_;
};
