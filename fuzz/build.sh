#!/usr/bin/env bash
# Builds the template fuzzer into build-fuzz/ straight from the library's sources with clang's
# libFuzzer; the CMake build is left alone, as its compiler is g++, which has no libFuzzer.
#   TemplateFuzzer  address and undefined-behaviour sanitizers: finds the faults
#   TemplateTiming  optimised, no sanitizers: tells how long an input takes in a release build,
#                   since ASan maps every large string afresh and so slows big expansions 30-fold
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/require-packages.sh clang-14 libclang-rt-14-dev libfreexl-dev libzip-dev libpugixml-dev

out=${PV_FUZZ_OUT:-build-fuzz}
cxx=clang++-14

# The template fuzzer: the engine and the few platform services it uses.
template_sources=(base/*.cpp engine/*.cpp
                  platform/{IniFileSettings,IniText,MessageBoxes,SettingsStore,LoadedLibrary}.cpp
                  fuzz/TemplateFuzzer.cpp)
# The chart document fuzzer: the content and style document readers, which need no drawing.
chart_reader_sources=(base/{TextUtil,MiscModule,Cp1252}.cpp
                      chart/{ContentDocument,StyleValue,StyleObject,StyleSchemas,NumberFormatStyle,LocaleFormatting,ChartStyles,SeriesPalette,StyleDocument}.cpp
                      base/ModuleFolder.cpp platform/LoadedLibrary.cpp)
document_sources=("${chart_reader_sources[@]}" fuzz/ChartDocumentFuzzer.cpp)
# The workbook fuzzer: the workbook reader; FreeXL, libzip and pugixml come from the system.
workbook_sources=(base/TextUtil.cpp platform/Workbook.cpp platform/workbook/*.cpp base/Cp1252.cpp
                  fuzz/WorkbookFuzzer.cpp)

# The menu fuzzer: the menu document reader and writer.
menu_sources=(base/TextUtil.cpp engine/Dictionary.cpp menu/MenuDocument.cpp fuzz/MenuFuzzer.cpp)

# The text import fuzzer: the block-wise document writer beside a plain line-by-line model.
text_sources=(content/TextDocumentWriter.cpp fuzz/TextImportFuzzer.cpp)

# The page reader, the property store's bytes and the settings file's text, each with what it needs.
page_sources=(base/TextUtil.cpp base/{Cp1252,Charsets,CharsetLabels}.cpp
              controls/page/{PageMarkup,ControlClasses,PageCharset,CharsetPrescan}.cpp platform/MemoryPropertyStore.cpp
              fuzz/PageFuzzer.cpp)
property_sources=(platform/MemoryPropertyStore.cpp fuzz/PropertyStoreFuzzer.cpp)
settings_sources=(base/TextUtil.cpp platform/IniText.cpp fuzz/SettingsFuzzer.cpp)
secret_sources=(base/TextUtil.cpp platform/SecretFile.cpp fuzz/SecretFileFuzzer.cpp)
# What an author types for a chart's look (--style paths and values, number and date patterns,
# customizer entries), and a chart's database connection read as libpq reads it.
style_sources=("${chart_reader_sources[@]}" chart/StylePath.cpp controls/EditorSpec.cpp fuzz/StyleInputsFuzzer.cpp)
connection_sources=(base/TextUtil.cpp platform/DatabaseAddress.cpp platform/database/ConnectionKeywords.cpp
                    fuzz/ConnectionFuzzer.cpp)

# build NAME SOURCES FLAGS...: compiles the sources that changed into $out/obj-NAME and links
# $out/NAME; SOURCES names an array.
build() {
  local name=$1
  local -n sources=$2
  shift 2
  local flags=(-std=c++20 -I. -g -fno-omit-frame-pointer "$@")
  local objdir="$out/obj-$name" objects=() pids=() src obj
  mkdir -p "$objdir"
  for src in "${sources[@]}"; do
    obj="$objdir/$(echo "$src" | tr / _).o"
    objects+=("$obj")
    # A header change may touch any source, so it rebuilds them all.
    if [ ! -f "$obj" ] || [ "$src" -nt "$obj" ] ||
       [ -n "$(find base platform chart engine controls menu content -name '*.h' -newer "$obj" -print -quit)" ]; then
      echo "  CXX $name $src"
      "$cxx" "${flags[@]}" -fsanitize=fuzzer-no-link -c "$src" -o "$obj" &
      pids+=($!)
    fi
  done
  for pid in "${pids[@]}"; do wait "$pid"; done
  "$cxx" "${flags[@]}" -fsanitize=fuzzer "${objects[@]}" -o "$out/$name" ${PV_FUZZ_LIBS:-}
}

build TemplateFuzzer template_sources -O1 -fsanitize=address,undefined -fno-sanitize-recover=all
build TemplateTiming template_sources -O2
build ChartDocumentFuzzer document_sources -O1 -fsanitize=address,undefined -fno-sanitize-recover=all
PV_FUZZ_LIBS="-lfreexl -lzip -lpugixml" \
  build WorkbookFuzzer workbook_sources -O1 -fsanitize=address,undefined -fno-sanitize-recover=all
build MenuFuzzer menu_sources -O1 -fsanitize=address,undefined -fno-sanitize-recover=all
build TextImportFuzzer text_sources -O1 -fsanitize=address,undefined -fno-sanitize-recover=all
build PageFuzzer page_sources -O1 -fsanitize=address,undefined -fno-sanitize-recover=all
build PropertyStoreFuzzer property_sources -O1 -fsanitize=address,undefined -fno-sanitize-recover=all
build SettingsFuzzer settings_sources -O1 -fsanitize=address,undefined -fno-sanitize-recover=all
build SecretFileFuzzer secret_sources -O1 -fsanitize=address,undefined -fno-sanitize-recover=all
build StyleInputsFuzzer style_sources -O1 -fsanitize=address,undefined -fno-sanitize-recover=all
PV_FUZZ_LIBS="$(pkg-config --libs libpq)" \
  build ConnectionFuzzer connection_sources -O1 -fsanitize=address,undefined -fno-sanitize-recover=all \
  $(pkg-config --cflags libpq)
# Beside the binaries is where the processor looks for template files when no installation
# folder is set, so bracket lookups and inclusions find these sections.
cp fuzz/APPLET.DAT "$out/APPLET.DAT"
echo "Built $out/PageFuzzer, $out/PropertyStoreFuzzer, $out/SettingsFuzzer, $out/SecretFileFuzzer, $out/StyleInputsFuzzer and $out/ConnectionFuzzer"
echo "Built $out/TemplateFuzzer, $out/TemplateTiming, $out/ChartDocumentFuzzer, $out/WorkbookFuzzer, $out/MenuFuzzer and $out/TextImportFuzzer"
