#pragma once
// What the help window says: its caption, and its notes where no page can be shown. UTF-8 HTML, each
// text once.
namespace zanbo::texts {

inline constexpr const char* help_caption = "Справка: Игра Zanbo";

// No folder holds the help document: its name (%1), and the folders it was looked for in, an <li> each (%2).
inline constexpr const char* help_not_found =
    "<h3>Справка не найдена</h3>"
    "<p>Файл справки «%1» не найден. Он искался в папках:</p><ul>%2</ul>"
    "<p>Игру можно продолжать.</p>";

// A page that would cost too much to lay out: its name (%1).
inline constexpr const char* help_page_too_large =
    "<h3>Страница не показана</h3>"
    "<p>Страница справки «%1» слишком велика, чтобы её показать.</p>";

}  // namespace zanbo::texts
