# Sourced by the scripts that need an X server of their own: starts Xvfb on
# a free display (it picks one and tells us through -displayfd), exports
# DISPLAY and leaves the server's pid in xvfb_pid and a scratch folder in
# work. The caller kills the server and removes the folder on exit. The
# screen is 1280 x 1024 at 24 bits unless private_screen says otherwise
# (WIDTHxHEIGHTxDEPTH).
work=$(mktemp -d)
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 "${private_screen:-1280x1024x24}" -nolisten tcp 3>"$work/display" \
    >/dev/null 2>&1 &
xvfb_pid=$!
if ! read -r -t 10 number <"$work/display"; then
    echo "$0: Xvfb did not start" >&2
    exit 1
fi
export DISPLAY=":$number"
