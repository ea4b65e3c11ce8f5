#pragma once
// The names of the game's three files, in the working directory: the winners' table, the settings
// and the help document.
namespace zanbo {

inline constexpr const char* table_file_name = "winzanbo.tbl";
inline constexpr const char* settings_file_name = "winzanbo.ini";
inline constexpr const char* help_document_name = "winzanbo.hlp";

}  // namespace zanbo
