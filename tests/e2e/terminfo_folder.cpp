/*
 * Copies each requested compiled entry from the first system folder that has it into a fresh
 * temporary directory, which the destructor deletes.
 */
#include "e2e/terminfo_folder.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "e2e/pty_session.h"

namespace brix::e2e {
namespace {

namespace fs = std::filesystem;

// Where the host keeps a type's compiled entry: under the folder named by its first letter.
fs::path host_entry(const std::string& type) {
    for (const char* folder : kSystemTerminfo) {
        fs::path entry = fs::path(folder) / type.substr(0, 1) / type;
        if (fs::exists(entry)) return entry;
    }
    throw std::runtime_error("the host has no terminfo entry for " + type);
}

}  // namespace

TerminfoFolder::TerminfoFolder(const std::vector<std::string>& types) {
    std::string name = (fs::temp_directory_path() / "brix-terminfo-XXXXXX").string();
    if (mkdtemp(name.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    m_path = name;
    // A constructor that throws gets no destructor call, so the half-filled folder is removed
    // here. A type listed twice ends here too, since copy_file refuses an existing target.
    try {
        for (const std::string& type : types) {
            const fs::path entry = host_entry(type);
            const fs::path copy = fs::path(m_path) / entry.parent_path().filename();
            fs::create_directories(copy);
            fs::copy_file(entry, copy / type);
        }
    } catch (...) {
        fs::remove_all(m_path);
        throw;
    }
}

TerminfoFolder::~TerminfoFolder() {
    // With an error_code a failed removal is dropped; an exception leaving the destructor would
    // end the program.
    std::error_code ignored;
    fs::remove_all(m_path, ignored);
}

}  // namespace brix::e2e
