#include "session/context.h"

#include <unistd.h>

namespace dk {

Context::Context(std::filesystem::path workingDir, std::unique_ptr<Clock> clock)
    : m_workingDir(std::move(workingDir)),
      m_clock(std::move(clock)),
      m_log(*m_clock),
      m_index(m_log),
      m_stores(m_workingDir / kDataFolderName, m_log, m_index, m_operator) {
  m_log.SetDirectoryPrefix(m_workingDir.empty() ? std::string() : (m_workingDir / "").string());
  // The store module and the properties module announce themselves in this order.
  m_log.Debug("Initializing I/O module.");
  m_log.Info("System Properties:  initialize");
  m_properties.Clear();
}

Context::~Context() {
  if (m_lockFd >= 0) ::close(m_lockFd);
}

}  // namespace dk
