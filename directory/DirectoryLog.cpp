/*
 * Defines the logging category that the directory code writes to.
 */
#include "directory/DirectoryLog.h"

Q_LOGGING_CATEGORY(lcDirectory, "tavik.directory")
