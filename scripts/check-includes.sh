#!/usr/bin/env bash
# Fails on an #include of a higher subsystem: a library builds only on the subsystems below it.
# The order is TV_SUBSYSTEMS in CMakeLists.txt. The sail subsystems (surface to flat_panels) form
# one library, inside which the folders are layered too (sail_layers below): a folder includes its
# own layer and those below, and reaches higher code through the sail context, the seam's zone or
# an operation table. rig/records, flat_panels/records and measurement/records hold records of
# their own that every subsystem from scene up may include; view/render, the 3D view's Qt-free
# renderer, sits just below the view's windows. Code outside the windows (the core, and the
# Qt-free libraries of the GUI subsystems) never includes a window folder: a ui/ folder, or a GUI
# subsystem's folder outside its Qt-free libraries.
set -euo pipefail
cd "$(dirname "$0")/.."

read -r -a order <<<"$(sed -n '/^set(TV_SUBSYSTEMS/,/)/p' CMakeLists.txt | tr -d '()' | tr '\n' ' ' |
    sed 's/^set TV_SUBSYSTEMS//')"
sail=" surface zones panels seams layout_scripts script_operations flat_panels "
gui=" view geometry_forms shell "
# The Qt-free libraries inside the GUI subsystems.
qt_free=" view/render shell/batch shell/spreadsheet "

declare -A rank
r=0
for sub in "${order[@]}"; do
    if [[ $sail == *" $sub "* && -n ${rank[surface]:-} ]]; then
        rank[$sub]=${rank[surface]}
        continue
    fi
    r=$((r + 2))
    rank[$sub]=$r
done
# Subfolders that are libraries of their own, each with its place in the order.
rank[rig/records]=$((rank[scene] - 1))
rank[flat_panels/records]=$((rank[scene] - 1))
rank[measurement/records]=$((rank[scene] - 1))
rank[view/render]=$((rank[view] - 1))
sublibraries=(rig/records flat_panels/records measurement/records view/render)

# Whether a path inside src/ or tests/, or an included path, lies in a window folder.
in_window_folder() {
    local top=${1%%/*} lib
    [[ $1 == */ui/* ]] && return 0
    [[ $gui == *" $top "* ]] || return 1
    for lib in $qt_free; do
        [[ $1 == "$lib"/* ]] && return 1
    done
    return 0
}

# The sail folders, lowest first. The zone operations of the layout scripts (the code that fills
# the zone tree's script table) sit above the zones and below the panels, which build on them.
sail_layers=(flat_panels surface seams layout_scripts zones script_operations panels)
declare -A sail_rank
r=0
for layer in "${sail_layers[@]}"; do
    r=$((r + 1))
    for folder in $layer; do
        sail_rank[$folder]=$r
    done
done
# Files allowed to include a higher sail folder, each with its reason:
#   [src/<folder>/<file>]="why it cannot reach that code through a seam"
declare -A sail_exceptions=()

# The sail layer of a path inside src/ or tests/, or of an included path, into the variable named
# by $2: its folder. Empty outside the sail folders and in their ui/ and records/ subfolders, which
# are libraries of their own.
sail_layer() {
    local -n out=$2
    out=${1%%/*}
    if [[ $1 == */ui/* || $1 == */records/* || -z ${sail_rank[$out]:-} ]]; then
        out=
    fi
}

status=0
while IFS=: read -r file line target; do
    # A path relative to the including file ("../zones/x.h") is checked as the path it names.
    if [[ $target == ../* || $target == ./* ]]; then
        target=$(realpath -m --relative-to=. "$(dirname "$file")/$target")
        target=${target#*/}
    fi
    top=${file#*/}
    sub=${top%%/*}
    inc=${target%%/*}
    [[ -n ${rank[$sub]:-} && -n ${rank[$inc]:-} ]] || continue
    layer=$sub
    for lib in "${sublibraries[@]}"; do
        [[ $top == "$lib"/* ]] && layer=$lib
        [[ $target == "$lib"/* ]] && inc=$lib
    done
    if ((rank[$inc] > rank[$layer])); then
        echo "$file:$line: includes \"$target\" of a higher subsystem than $layer" >&2
        status=1
    elif in_window_folder "$target" && ! in_window_folder "$top"; then
        echo "$file:$line: includes \"$target\", a window header, outside the windows" >&2
        status=1
    fi
    sail_layer "$top" from
    sail_layer "$target" to
    if [[ -n $from && -n $to && -z ${sail_exceptions[$file]:-} ]] && ((sail_rank[$to] > sail_rank[$from])); then
        echo "$file:$line: includes \"$target\" of a higher sail folder than $from" >&2
        status=1
    fi
done < <(grep -rn -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' src tests --include='*.h' --include='*.cpp' |
         sed -E 's/^([^:]*):([0-9]+):[^"]*"([^"]*)".*/\1:\2:\3/')
exit $status
