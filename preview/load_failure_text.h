// The message a user sees when a picture was not loaded: which file, what is wrong with it,
// and that the picture already loaded stays. Texts are UTF-8 with "\r\n" line breaks.
#pragma once

#include <string>
#include <vector>

#include "imaging/picture_operations.h"

namespace quenlo {

// For one file that could not be loaded; `path` as the user gave it.
std::string LoadFailureText(LoadFailure failure, const std::string& path);

// For a picture that could not be loaded again at a new drawing size (the file named by `path`,
// or the built-in picture when `path` is empty): the picture and the size stay as they are.
std::string DrawingSizeFailureText(LoadFailure failure, const std::string& path);

// For a file dropped, chosen or named while another picture operation (a thinning) works.
std::string BusyText(const std::string& path);

// For several files dropped (or named) at once: only one picture can be loaded at a time.
std::string SeveralFilesText(const std::vector<std::string>& paths);

}  // namespace quenlo
