/*
 * Bridges expat's C callbacks to virtual handlers. RegisterHandlers stores this object as expat's
 * user data and installs one lambda per callback, each routed through ExpatHandlerGuard to the
 * matching virtual. A handler that throws has its exception stored and the parser stopped;
 * ParseBuffer rethrows it once XML_Parse returns, so no exception crosses expat's C frames.
 * ParseText and ParseFromFile call RestartParser first and then feed ParseBuffer, and parsed_
 * records whether a reset is needed.
 */
#include "shop/expatpp.h"

#include <climits>

// Runs one handler; an exception it throws stops the parse instead of unwinding through expat.
class ExpatHandlerGuard {
 public:
  // The user data is cast without a check, so it must be the pointer RegisterHandlers set. The
  // catch takes every type, because no exception may leave a C callback.
  template <class Call>
  static void Run(void* userData, Call call) {
    auto* self = static_cast<expatpp*>(userData);
    try {
      call(*self);
    } catch (...) {
      self->StopWithException(std::current_exception());
    }
  }
};

namespace {

template <class Call>
void Guarded(void* userData, Call call) {
  ExpatHandlerGuard::Run(userData, call);
}

}  // namespace

// With createParser false, parser_ stays null: every parse call then returns 0, and RestartParser
// and FreeParser do nothing.
expatpp::expatpp(bool createParser) {
  if (createParser) {
    parser_ = XML_ParserCreate(nullptr);
    if (parser_) RegisterHandlers();
  }
}

expatpp::~expatpp() {
  if (parser_) XML_ParserFree(parser_);
}

// These defaults do nothing, so a subclass overrides only the events it needs, while every
// callback stays registered.
void expatpp::OnStartElement(const XML_Char*, const XML_Char**) {}
void expatpp::OnEndElement(const XML_Char*) {}
void expatpp::OnCharacterData(const XML_Char*, int) {}
void expatpp::OnProcessingInstruction(const XML_Char*, const XML_Char*) {}
void expatpp::OnDefault(const XML_Char*, int) {}
int expatpp::OnNotStandalone() { return 0; }
void expatpp::OnUnparsedEntityDecl(const XML_Char*, const XML_Char*, const XML_Char*, const XML_Char*, const XML_Char*) {}
void expatpp::OnNotationDecl(const XML_Char*, const XML_Char*, const XML_Char*, const XML_Char*) {}
void expatpp::OnStartNamespaceDecl(const XML_Char*, const XML_Char*) {}
void expatpp::OnEndNamespaceDecl(const XML_Char*) {}
void expatpp::OnAttlistDecl(const XML_Char*, const XML_Char*, const XML_Char*, const XML_Char*, int) {}
void expatpp::OnEndCdataSection() {}
void expatpp::OnEndDoctypeDecl() {}
void expatpp::OnComment(const XML_Char*) {}
void expatpp::OnElementDecl(const XML_Char*, XML_Content*) {}
void expatpp::OnEntityDecl(const XML_Char*, int, const XML_Char*, int, const XML_Char*, const XML_Char*, const XML_Char*,
                           const XML_Char*) {}
void expatpp::OnSkippedEntity(const XML_Char*, int) {}
void expatpp::OnStartCdataSection() {}
void expatpp::OnStartDoctypeDecl(const XML_Char*, const XML_Char*, const XML_Char*, int) {}
void expatpp::OnXmlDecl(const XML_Char*, const XML_Char*, int) {}
void expatpp::OnParseEnd(int) {}

// This must run again after each XML_ParserReset, which clears expat's handlers and user data. The
// outer lambdas capture nothing, because expat takes plain function pointers. The inner lambdas
// capture by reference, which holds because Guarded runs them before the callback returns.
void expatpp::RegisterHandlers() {
  XML_SetUserData(parser_, this);
  XML_SetElementHandler(
      parser_,
      [](void* data, const XML_Char* name, const XML_Char** attributes) {
        Guarded(data, [&](expatpp& p) { p.OnStartElement(name, attributes); });
      },
      [](void* data, const XML_Char* name) { Guarded(data, [&](expatpp& p) { p.OnEndElement(name); }); });
  XML_SetCharacterDataHandler(parser_, [](void* data, const XML_Char* text, int length) {
    Guarded(data, [&](expatpp& p) { p.OnCharacterData(text, length); });
  });
  XML_SetProcessingInstructionHandler(parser_, [](void* data, const XML_Char* target, const XML_Char* text) {
    Guarded(data, [&](expatpp& p) { p.OnProcessingInstruction(target, text); });
  });
  XML_SetDefaultHandler(parser_, [](void* data, const XML_Char* text, int length) {
    Guarded(data, [&](expatpp& p) { p.OnDefault(text, length); });
  });
  XML_SetUnparsedEntityDeclHandler(
      parser_, [](void* data, const XML_Char* entityName, const XML_Char* base, const XML_Char* systemId,
                  const XML_Char* publicId, const XML_Char* notationName) {
        Guarded(data, [&](expatpp& p) { p.OnUnparsedEntityDecl(entityName, base, systemId, publicId, notationName); });
      });
  XML_SetNotationDeclHandler(parser_, [](void* data, const XML_Char* notationName, const XML_Char* base,
                                         const XML_Char* systemId, const XML_Char* publicId) {
    Guarded(data, [&](expatpp& p) { p.OnNotationDecl(notationName, base, systemId, publicId); });
  });
  XML_SetNotStandaloneHandler(parser_, [](void* data) {
    int result = 0;
    // When the handler throws, result keeps 0 and the parse has already been stopped.
    Guarded(data, [&](expatpp& p) { result = p.OnNotStandalone(); });
    return result;
  });
  XML_SetNamespaceDeclHandler(
      parser_,
      [](void* data, const XML_Char* prefix, const XML_Char* uri) {
        Guarded(data, [&](expatpp& p) { p.OnStartNamespaceDecl(prefix, uri); });
      },
      [](void* data, const XML_Char* prefix) { Guarded(data, [&](expatpp& p) { p.OnEndNamespaceDecl(prefix); }); });
  XML_SetAttlistDeclHandler(parser_, [](void* data, const XML_Char* elementName, const XML_Char* attributeName,
                                        const XML_Char* type, const XML_Char* defaultValue, int isRequired) {
    Guarded(data, [&](expatpp& p) { p.OnAttlistDecl(elementName, attributeName, type, defaultValue, isRequired); });
  });
  XML_SetCdataSectionHandler(
      parser_, [](void* data) { Guarded(data, [](expatpp& p) { p.OnStartCdataSection(); }); },
      [](void* data) { Guarded(data, [](expatpp& p) { p.OnEndCdataSection(); }); });
  XML_SetCommentHandler(parser_, [](void* data, const XML_Char* text) {
    Guarded(data, [&](expatpp& p) { p.OnComment(text); });
  });
  XML_SetDoctypeDeclHandler(
      parser_,
      [](void* data, const XML_Char* doctypeName, const XML_Char* systemId, const XML_Char* publicId,
         int hasInternalSubset) {
        Guarded(data, [&](expatpp& p) { p.OnStartDoctypeDecl(doctypeName, systemId, publicId, hasInternalSubset); });
      },
      [](void* data) { Guarded(data, [](expatpp& p) { p.OnEndDoctypeDecl(); }); });
  XML_SetElementDeclHandler(parser_, [](void* data, const XML_Char* name, XML_Content* model) {
    Guarded(data, [&](expatpp& p) { p.OnElementDecl(name, model); });
    // expat leaves the content model for the application to free, so it is freed here after the
    // virtual returns, even when the virtual threw. An override must not keep the pointer.
    XML_FreeContentModel(static_cast<expatpp*>(data)->parser_, model);
  });
  XML_SetEntityDeclHandler(parser_, [](void* data, const XML_Char* entityName, int isParameterEntity,
                                       const XML_Char* value, int valueLength, const XML_Char* base,
                                       const XML_Char* systemId, const XML_Char* publicId, const XML_Char* notationName) {
    Guarded(data, [&](expatpp& p) {
      p.OnEntityDecl(entityName, isParameterEntity, value, valueLength, base, systemId, publicId, notationName);
    });
  });
  XML_SetSkippedEntityHandler(parser_, [](void* data, const XML_Char* entityName, int isParameterEntity) {
    Guarded(data, [&](expatpp& p) { p.OnSkippedEntity(entityName, isParameterEntity); });
  });
  XML_SetXmlDeclHandler(parser_, [](void* data, const XML_Char* version, const XML_Char* encoding, int standalone) {
    Guarded(data, [&](expatpp& p) { p.OnXmlDecl(version, encoding, standalone); });
  });
}

void expatpp::StopWithException(std::exception_ptr exception) {
  // Only the first exception is kept. XML_FALSE makes the stop final, so XML_Parse returns an
  // error rather than a suspended status.
  if (!pending_) pending_ = std::move(exception);
  if (parser_) XML_StopParser(parser_, XML_FALSE);
}

int expatpp::ParseBuffer(const char* bytes, int length, bool final) {
  if (!parser_) return 0;
  parsed_ = true;
  // The status is 1 only for XML_STATUS_OK; a stopped parse or malformed input gives 0.
  const int status = XML_Parse(parser_, bytes, length, final ? 1 : 0) == XML_STATUS_OK ? 1 : 0;
  // A stored exception takes priority over the status. It is moved out and cleared before the
  // rethrow, and OnParseEnd is skipped for that document.
  if (pending_) {
    std::exception_ptr exception = std::move(pending_);
    pending_ = nullptr;
    std::rethrow_exception(exception);
  }
  if (final) OnParseEnd(status);
  return status;
}

int expatpp::ParseText(std::string_view text) {
  RestartParser();
  // XML_Parse takes an int length, so a longer text is refused with 0 rather than cut.
  if (text.size() > static_cast<std::size_t>(INT_MAX)) return 0;
  return ParseBuffer(text.data(), static_cast<int>(text.size()), true);
}

int expatpp::ParseFromFile(std::FILE* file) {
  RestartParser();
  if (!file) return 0;
  std::rewind(file);
  char piece[512];
  for (;;) {
    const std::size_t got = std::fread(piece, 1, sizeof piece, file);
    // A short read marks the last piece. For example, a 1024-byte file gives two full pieces of
    // 512, then a final piece of 0 bytes that ends the document.
    const bool final = got < sizeof piece;
    const int status = ParseBuffer(piece, static_cast<int>(got), final);
    if (status != 1) return status;
    if (final) return 1;
  }
}

void expatpp::RestartParser() {
  pending_ = nullptr;
  // A parser that has never been used still has the handlers from the constructor, so it needs no
  // reset.
  if (!parser_ || !parsed_) return;
  XML_ParserReset(parser_, nullptr);
  RegisterHandlers();
  parsed_ = false;
}

void expatpp::FreeParser() {
  if (parser_) XML_ParserFree(parser_);
  // The pointer is nulled so the destructor does not free the parser a second time.
  parser_ = nullptr;
}
