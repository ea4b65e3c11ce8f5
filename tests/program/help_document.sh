#!/usr/bin/env bash
# Usage: help_document.sh HELP_DOCUMENT
# The help document as a native reader edited it, and its «Клавиатура» section naming every shortcut
# the game has and that the menu letters work in any layout.
set -uo pipefail
. "$(dirname "$(readlink -f "$0")")/../support/program_test.sh"
doc=$1
text=$(tr '\n' ' ' <"$doc" | tr -s ' ')
for phrase in 'щёлкните по шару — шар выделится и начнёт подпрыгивать' 'Если передвинутый шар' \
  'составит линию, она тоже исчезнет' 'Игра заканчивается, когда поле заполнено или когда' \
  'не глядя на экран' 'Первое нажатие стрелки ставит курсор'; do
  grep -qF -- "$phrase" <<<"$text" || fail_soft "the document lacks «$phrase»"
done
for old in 'он выбран и начинает' 'пришедший шар' 'она тоже исчезает' 'Игра кончается' 'без взгляда' 'Первая стрелка'; do
  grep -qF -- "$old" <<<"$text" && fail_soft "the document still says «$old»"
done
keys=$(sed -n '/<a name="keys">/,/<h2>/p' "$doc" | tr '\n' ' ')
for key in Ctrl+N Ctrl+Z Ctrl+Q F1 F10 Esc Ctrl+W Alt 'при любой раскладке'; do
  grep -qF -- "$key" <<<"$keys" || fail_soft "«Клавиатура» does not name $key"
done
end_if_failed
echo "help document: ok"
