// The HTTP API of the "User Database and Management" panel (docs/api.md,
// "User database"). Every call needs the System Setup panel's right, or the
// Manager panel's while managers have database access (ManagerDBAccess);
// otherwise 403 {"error":"locked"}. Refusals answer 422 with the operator's
// text. Loop thread.
#pragma once

namespace zeb {

class Router;
class UserDatabase;

void RegisterUsersRoutes(Router& router, UserDatabase& users);

}  // namespace zeb
