#pragma once
// The rows of a statement read on a log-on that was lost: those held stay
// readable, those still on the server are gone with the session.

#include <memory>

#include "platform/db/driver.h"

namespace db {

// What the user reads when a list needs rows its lost log-on still held.
extern const char* const kLinhasDaConexaoPerdida;

// ROWS as they stand: the rows held read as before; reading one still on
// the server fails (EDatabaseError, kLinhasDaConexaoPerdida) instead of
// reaching the connection that is gone, and the count is the rows held.
std::unique_ptr<DriverResult> RowsOfLostLogOn(std::unique_ptr<DriverResult> rows);

}  // namespace db
