/*
 * Prefers XDG_RUNTIME_DIR through Qt, else creates /tmp/orve-<uid>, accepting it only as a
 * directory this user owns with no group or other access.
 */
#include "app/RuntimeFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QStandardPaths>
#include <cerrno>

namespace orve {

QString RuntimeFolder() {
  if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!dir.isEmpty()) return dir;
  }
  const QByteArray dir = "/tmp/orve-" + QByteArray::number(::getuid());
  if (::mkdir(dir.constData(), 0700) != 0 && errno != EEXIST) return {};
  // lstat does not follow links, so a planted symlink fails S_ISDIR.
  struct stat st {};
  if (::lstat(dir.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid() ||
      (st.st_mode & 077) != 0) {
    return {};
  }
  return QFile::decodeName(dir);
}

}  // namespace orve
