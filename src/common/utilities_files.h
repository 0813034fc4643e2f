#pragma once

// Files, folders and opening URLs, files and applications.
namespace Utilities {

} // namespace Utilities
