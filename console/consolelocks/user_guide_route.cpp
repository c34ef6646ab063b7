/*
 * Serves the user guide's PDF and turns only a 404 into a redirect to the guide's page; any other
 * answer goes out unchanged.
 */
#include "console/consolelocks/user_guide_route.h"

#include "common/settings/paths.h"
#include "console/server/router.h"
#include "console/server/static_files.h"

namespace zeb {

void RegisterUserGuideRoute(Router& router, const DataHome& home) {
  router.add(Method::Get, kUserGuidePath, [folder = home.user_guide()](const Request&) {
    Response pdf = ServeFileFrom(folder, "userguide.pdf");
    if (pdf.status == 404) return Response::redirect(kUserGuidePage, 302);
    return pdf;
  });
}

}  // namespace zeb
