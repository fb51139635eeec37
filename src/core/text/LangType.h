#pragma once

// The language of the fixed texts of the program's own components (the settings store's errors,
// the about box's labels).
enum class TLangType { ltFrench, ltEnglish };
