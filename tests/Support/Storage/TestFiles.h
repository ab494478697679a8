// Test support for the files the application keeps (header only, include
// "Support/Storage/TestFiles.h"): a umask for the scope of a test, the list of what
// below a folder is open to anyone but the user, and a file's whole contents.
#pragma once

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

class ScopedUmask {
public:
    explicit ScopedUmask(mode_t mask) : previous_(::umask(mask)) {}
    ~ScopedUmask() { ::umask(previous_); }
    ScopedUmask(const ScopedUmask&) = delete;
    ScopedUmask& operator=(const ScopedUmask&) = delete;

private:
    mode_t previous_;
};

// "path mode" for every file below root (root included) that is not 0600 and every
// folder that is not 0700; empty when all is private. Counts what it looked at.
inline std::vector<std::string> entriesNotPrivate(const std::string& root, size_t* files = nullptr,
                                                  size_t* folders = nullptr) {
    namespace fs = std::filesystem;
    std::vector<std::string> out;
    auto check = [&](const fs::path& p) {
        struct stat st {};
        if (::lstat(p.c_str(), &st) != 0 || S_ISLNK(st.st_mode)) return;
        const bool folder = S_ISDIR(st.st_mode);
        const mode_t mode = st.st_mode & 07777;
        if (folder && folders) ++*folders;
        if (!folder && files) ++*files;
        if (mode != (folder ? 0700u : 0600u)) {
            char text[16];
            std::snprintf(text, sizeof text, "%04o", unsigned(mode));
            out.push_back(p.string() + " " + text);
        }
    };
    check(root);
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        check(it->path());
    return out;
}

// The whole file as bytes ("" when it cannot be read).
inline std::string fileContents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
