/*
 * Defines the logging category that the shell's messages are filtered by.
 */
#include "shell/shell_log.h"

namespace velk::shell {

Q_LOGGING_CATEGORY(lcShell, "velk.shell")

} // namespace velk::shell
