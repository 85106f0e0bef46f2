#pragma once
// The programs built under build/ reach the build tree's own database
// cluster by themselves, as scripts/run and the tests do: without PGHOST
// they take its socket folder and its superuser (only the cluster's owner
// and root may log on through it), and without TOREL_SETTINGS the
// installation settings that scripts/run wrote beside it, when they exist.
// What the environment sets is kept.

namespace tools {

void UseBuildTreeDefaults();

}  // namespace tools
