#pragma once

// Action-record JSON, data URIs and random values.
namespace Utilities {

} // namespace Utilities
