// Which files under a folder some process holds open for writing, as
// /proc shows it (every process of this user, and of others where /proc
// lets us look). Linux has no lock a receiving program must take, so this
// is how the drop folder watch knows a picture is still coming in.
//
// Any thread; reads /proc only.
#pragma once

#include <filesystem>
#include <set>

namespace zeb {

// Full paths (as the kernel names them) of the files under folder that an
// open descriptor of any visible process may write.
std::set<std::filesystem::path> FilesOpenForWriting(const std::filesystem::path& folder);

}  // namespace zeb
