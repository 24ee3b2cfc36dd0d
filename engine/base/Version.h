#pragma once

namespace stage2d {

const char* engineVersion();  // "stage2d <major>.<minor>"

}  // namespace stage2d
