// The HTTP API of the campaigns (docs/api.md, "SMS campaigns"): the
// riraZEZA editor and its sent list, the zivudiVEVE tab with its two CSV
// downloads, and the automatic replies box. Routes of the Manager panel
// need its "manager" right; the sent list is on the System Setup panel and
// needs "system". Refusals answer 422 with the console's own text. Loop
// thread.
#pragma once

namespace zeb {

class Router;
class Campaigns;

void RegisterCampaignRoutes(Router& router, Campaigns& campaigns);

}  // namespace zeb
