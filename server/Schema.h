#pragma once

#include "server/Database.h"

namespace server {

// Creates every table that is missing; existing data is kept.
void CreateSchema(Database& db);

}  // namespace server
