// "/home.pl": the member's home page (for now only the nickname).
#include "tools/standin/PageRegistry.h"

namespace standin {
namespace {

Reply RenderHome(Model& model, const Request&) {
  return Reply::Page("<html>\n<head>\n<title>[Jubo] ホーム</title>\n</head>\n<body>\n<p>" + model.nickname +
                     "さん</p>\n</body>\n</html>\n");
}

const PageRegistration kHome{"/home.pl", &RenderHome};

}  // namespace
}  // namespace standin
