/*
 * Builds the two service links from the current service host at each call, not once.
 */
#include "app/LinkAddresses.h"

#include "common/IntToString.h"
#include "service/http/ServiceHost.h"

std::string ServiceTopUrl() { return jubo::ServiceSite() + "/"; }

std::string CommunityPageUrl() {
  return jubo::ServiceSite() + "/view_community.pl?id=" + IntToStdString(kProgramCommunityId);
}
