#!/usr/bin/env bash
# A picture of the application with a 30-card index in the preview, under a virtual display:
# build/preview_screenshot.png (indented) and build/preview_screenshot_runin.png.
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$here/build}"
ninja -C "$build" preview_screenshot
xvfb-run -a -s "-screen 0 1280x900x24" "$build/bench/preview_screenshot" "$build/preview_screenshot.png"
xvfb-run -a -s "-screen 0 1280x900x24" "$build/bench/preview_screenshot" "$build/preview_screenshot_runin.png" runin
