#!/usr/bin/env bash
# Writes the texts of the scene files and templates (every Text component's "text") as a
# gettext template on standard output, each with where it shows and the size of its box, for
# scripts/update-po.sh to merge with the code's texts.
#   scripts/extract-scene-texts.sh FILE.json...
# Left out: texts with no letter (numbers, "+30"), the close buttons' "X", the game's name, and
# the stage panels' titles and reputation marks ("x 3"), which the code writes.
set -euo pipefail

# One line per text: JSON-quoted text, TAB, file, TAB, node path, TAB, box.
jq_walk='
# A node'"'"'s rectangle from its parent'"'"'s (width, height): anchors stretch it, sizeDelta adds.
def size($parent):
  ((.components // []) | map(select(.type == "RectTransform")) | first) as $r
  | if $r == null then $parent
    else [range(2) as $i | ($parent[$i] * ((($r.anchorMax // [0.5,0.5])[$i]) - (($r.anchorMin // [0.5,0.5])[$i]))
                           + (($r.sizeDelta // [100,100])[$i])) | round]
    end;
def texts($path; $parent):
  (if $path == "" then .name else "\($path)/\(.name)" end) as $here
  | (if ((.components // []) | any(.type == "Canvas")) then [1080, 1920] else size($parent) end) as $box
  | (((.components // [])[] | select(.type == "Text" and (.text | type) == "string")
     | [(.text | tojson), $here,
        "\($box[0]) x \($box[1]) units" + (if .wrap then ", wraps" else "" end)
          + (if .shrinkToFit then ", shrinks to fit" else "" end) + ", font size \(.fontSize // 40)"]),
     ((.children // [])[] | texts($here; $box)));
(if has("nodes") then .nodes[] else . end) | texts(""; [1080, 1920]) | @tsv
'

declare -A seen_order=()
order=()
declare -A comments=() refs=()
for file in "$@"; do
  while IFS=$'\t' read -r quoted path box; do
    text=$(jq -r . <<<"$quoted")
    [[ "$text" =~ [[:alpha:]] ]] || continue
    case "$text" in X | Bunstack) continue ;; esac
    [[ "$text" =~ ^Stage\ [0-9]+-[0-9]+$ || "$text" =~ ^x\ [0-9]+$ ]] && continue
    if [ -z "${seen_order[$quoted]:-}" ]; then
      seen_order[$quoted]=1
      order+=("$quoted")
    fi
    scene=$(basename "$file" .json)
    # The first few places are enough to tell a translator where a text shows.
    count=$(grep -c '^' <<<"${comments[$quoted]:-}" || true)
    if [ -z "${comments[$quoted]:-}" ]; then
      comments[$quoted]="#. $scene: $path ($box)"
    elif [ "$count" -lt 3 ]; then
      comments[$quoted]+=$'\n'"#. $scene: $path ($box)"
    elif [ "$count" -eq 3 ]; then
      comments[$quoted]+=$'\n'"#. (and more places like these)"
    fi
    case " ${refs[$quoted]:-} " in *" $file "*) ;; *) refs[$quoted]="${refs[$quoted]:-} $file" ;; esac
  done < <(jq -r "$jq_walk" "$file" | sed 's/\\\\/\\/g')
done

cat <<'HEADER'
msgid ""
msgstr ""
"Content-Type: text/plain; charset=UTF-8\n"

HEADER
for quoted in "${order[@]}"; do
  printf '%s\n#:%s\nmsgid %s\nmsgstr ""\n\n' "${comments[$quoted]}" "${refs[$quoted]}" "$quoted"
done
