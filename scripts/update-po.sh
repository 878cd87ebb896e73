#!/usr/bin/env bash
# Collects every text the player sees into po/bunstack.pot and merges it into each po/*.po:
# the code's texts (the Tr and TrNoop calls, with their TRANSLATORS: comments), the scene files'
# and templates' texts (scripts/extract-scene-texts.sh), the desktop file's and the metainfo's.
# Run it after changing a text; then translate what msgmerge marks new or fuzzy. With --check it
# changes nothing and fails when po/bunstack.pot is not what the sources give (CI runs that: a
# text added in the code but missing from the template would escape the translations' test).
#   scripts/update-po.sh [--check]
set -euo pipefail
cd "$(dirname "$0")/.."
check=false
[ "${1:-}" = --check ] && check=true
for tool in xgettext msgcat msgmerge jq; do
  command -v "$tool" >/dev/null 2>&1 || scripts/install-deps.sh gettext jq
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
version=$(sed -n 's/^project(bunstack VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)

mapfile -t code < <(git ls-files 'engine/*.cpp' 'engine/*.h' 'game/*.cpp' 'game/*.h' 'app/*.cpp' 'app/*.h' 'web/*.cpp')
xgettext --language=C++ --from-code=UTF-8 -k --keyword=Tr --keyword=TrNoop --add-comments=TRANSLATORS: \
  --add-location=file --package-name=bunstack --package-version="$version" \
  --msgid-bugs-address="https://bunstack.invalid/issues" -o "$work/code.pot" "${code[@]}"

mapfile -t scenes < <(git ls-files 'Assets/Scenes/*.json' 'Assets/Resources/Prefabs/*.json' | grep -v '^Assets/Scenes/Demo\.json$')
scripts/extract-scene-texts.sh "${scenes[@]}" >"$work/scenes.pot"

# The desktop file's Name, GenericName, Comment and Keywords; the metainfo's summary and
# description (gettext's own rules for AppStream files).
xgettext --language=Desktop -k --keyword=Name --keyword=GenericName --keyword=Comment --keyword=Keywords \
  --add-location=file -o "$work/desktop.pot" packaging/bunstack.desktop
cp packaging/org.bunstack.Bunstack.metainfo.xml.in "$work/org.bunstack.Bunstack.metainfo.xml"
(cd "$work" && xgettext --add-location=file -o metainfo.pot org.bunstack.Bunstack.metainfo.xml)
sed -i -e 's|^#: org.bunstack.Bunstack.metainfo.xml|#. The software centre'"'"'s page of the game (AppStream metainfo): summary, description, keywords.\n#: packaging/org.bunstack.Bunstack.metainfo.xml.in|' \
  -e 's|\\n#: |\n#: |' "$work/metainfo.pot"
sed -i 's|^#: packaging/bunstack.desktop|#. The desktop menu entry. Keywords: search words, each ending in ";" (keep them so).\n#: packaging/bunstack.desktop|' \
  "$work/desktop.pot"

msgcat --use-first --add-location=file "$work/code.pot" "$work/scenes.pot" "$work/desktop.pot" "$work/metainfo.pot" \
  -o "$work/bunstack.pot"
# No creation date: the template changes only when a text does. Our own words for translators
# in place of xgettext's header.
{
  cat <<'NOTE'
# Bunstack's texts, for translators.
# Words in braces, such as {stage}, are placeholders the game fills in: keep every one, in the
# order your language needs (a test fails a translation that drops or renames one).
# Sizes in the comments are the text's box in the game's units (the screen is 1080 x 1920).
# A box marked "shrinks to fit" sets a text that is too long smaller; any other text should
# fit its box at its font size, about 0.55 x font size units per letter.
# Language names on the options panel are each language's own and are not translated.
#
NOTE
  sed -e '/^"POT-Creation-Date: /d' -e '1,/^#, fuzzy/{/^#/d}' "$work/bunstack.pot" | sed '1i #, fuzzy'
} >"$work/bunstack.pot.new"
if $check; then
  if ! diff -u po/bunstack.pot "$work/bunstack.pot.new"; then
    echo "update-po: po/bunstack.pot is out of date with the texts in the sources; run scripts/update-po.sh" >&2
    exit 1
  fi
  echo "update-po: po/bunstack.pot is up to date ($(grep -c '^msgid ' po/bunstack.pot) texts)"
  exit 0
fi
mv "$work/bunstack.pot.new" po/bunstack.pot

for po in po/*.po; do
  [ -e "$po" ] || continue
  msgmerge --quiet --update --backup=none --add-location=file "$po" po/bunstack.pot
done
echo "update-po: $(grep -c '^msgid ' po/bunstack.pot) texts in po/bunstack.pot; merged into $(ls po/*.po 2>/dev/null | wc -l) translation(s)"
