// The screen output's HTTP routes (see docs/api.md):
//  - the output page's own calls and files, open to every page that passes
//    the Host check: GET /api/output/current, the rendered pages under
//    /render/ (from the templates folder), the media of the data home under
//    /home-files/ (only the folders IsServedHomeFolder names, read only),
//    the start page /render-start and the Flash player under /ruffle/;
//  - the "Template Manager" tab (system right) and the template lists;
//  - "Show Messages", "Show Quick Template", "Send To Video Cloth File";
//  - the quick image and celebration panels;
//  - the output screens: the clock and the reports of every /output page
//    (open), their list and names and "Fit template to screen" (system
//    right to change).
// Loop thread.
#pragma once

#include <filesystem>

namespace zeb {

class Output;
class Router;

// web_root: the built front end, which holds the Flash player in "ruffle/".
void RegisterOutputPageRoutes(Router& router, Output& output, const std::filesystem::path& web_root);
void RegisterTemplateRoutes(Router& router, Output& output);
void RegisterQuickImageRoutes(Router& router, Output& output);
void RegisterScreenRoutes(Router& router, Output& output);

void RegisterAllOutputRoutes(Router& router, Output& output, const std::filesystem::path& web_root);

// A rendered page that holds a Flash movie gets the Flash player's script;
// any other text comes back unchanged.
std::string WithFlashPlayer(std::string page);

}  // namespace zeb
