#include "shell/shell_log.h"

namespace velk::inline shell {

Q_LOGGING_CATEGORY(lcShell, "velk.shell")

} // namespace velk::inline shell
