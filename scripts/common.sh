# SPDX-License-Identifier: MIT
# Shared by the scripts: source it from the repository's root.

# Configures a preset's build folder: configure PRESET.
configure() {
    local preset=$1
    # A build folder that another generator made (the presets once used make) is made afresh.
    local cache=build/$preset/CMakeCache.txt
    if [[ -f $cache ]] && ! grep -qx 'CMAKE_GENERATOR:INTERNAL=Ninja' "$cache"; then
        rm -rf "build/$preset"
    fi
    cmake --preset "$preset"
}

# Configures and builds a preset: build PRESET [TARGET...]; all targets when none are named.
build() {
    local preset=$1
    shift
    local targets=()
    [[ $# -gt 0 ]] && targets=(--target "$@")
    configure "$preset"
    cmake --build --preset "$preset" -j "$(nproc)" "${targets[@]}"
}

# Starts an Xvfb server of its own on a free display, writing its log into the folder $1, and
# exports DISPLAY. The caller stops it with stop_xvfb, e.g. from its EXIT trap.
xvfb_pid=""
start_xvfb() {
    local folder=$1
    # The server picks a free display and writes its number to file descriptor 3 once it accepts
    # clients.
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset \
        3>"$folder/display" 2>"$folder/xvfb.log" &
    xvfb_pid=$!
    for _ in $(seq 150); do
        [[ -s "$folder/display" ]] && break
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.1
    done
    if [[ ! -s "$folder/display" ]]; then
        echo "Xvfb did not start:" >&2
        cat "$folder/xvfb.log" >&2
        return 1
    fi
    export DISPLAY=":$(cat "$folder/display")"
}

stop_xvfb() {
    [[ -n "$xvfb_pid" ]] || return 0
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
}
