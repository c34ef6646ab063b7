// The HTTP API of the voting panel, the draws and their system options
// (docs/api.md, "Voting and prize draws"). Console routes (a login when the
// server listens beyond this machine); the "Vote text" and "Enable prize
// winner sending" options of the System Setup panel need its "system"
// right. Refusals answer 422 with the console's own text. Loop thread.
#pragma once

namespace zeb {

class Router;
class VotingAndDraws;

void RegisterVotingRoutes(Router& router, VotingAndDraws& voting);

}  // namespace zeb
