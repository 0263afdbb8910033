#!/usr/bin/env bash
# Brings the translation catalogues up to date with the sources: lupdate
# extracts every translatable text into tavrolib_xx.ts (the shared library's
# folders) and brisel_xx.ts (the product's folders), then the per-language
# tables of resources/translations/tables/ fill the translations in.
# Run it by hand after adding or changing texts and commit the .ts files;
# the build only compiles and checks them.
set -euo pipefail
cd "$(dirname "$0")/.."

ts_dir=resources/translations
languages=(en de fr es it pt jp ru cn)
shared_dirs=(core document gpu gui processing storage style view GPGPU TVB cmm presets)
product_dirs=(engine retouch master tools)

run_lupdate() {
  local catalogue=$1
  shift
  local files=()
  for lang in "${languages[@]}"; do files+=("$ts_dir/${catalogue}_${lang}.ts"); done
  lupdate -silent -no-obsolete -locations none -extensions cpp,h,ui "$@" -ts "${files[@]}"
}

run_lupdate tavrolib "${shared_dirs[@]}"
run_lupdate brisel "${product_dirs[@]}"
python3 "$ts_dir/fill_catalogues.py" "$ts_dir"
