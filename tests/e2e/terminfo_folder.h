#pragma once

#include <string>
#include <vector>

namespace brix::e2e {

// A terminfo database of a few of the host's entries, copied into a folder of its own that
// lasts as long as the object: with SessionOptions' `terminfo`, a host that knows these
// types and no others. Throws when the host lacks one of them.
class TerminfoFolder {
public:
    explicit TerminfoFolder(const std::vector<std::string>& types = {});
    TerminfoFolder(const TerminfoFolder&) = delete;
    TerminfoFolder& operator=(const TerminfoFolder&) = delete;
    ~TerminfoFolder();

    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

}  // namespace brix::e2e
