# Sourced by the package checks. Installing needs root: where the one running the check has
# asked to leave installing out (SKIP_DEB_INSTALL=1) the check ends here, passing; without
# root it fails with the way to leave it out.
leave_out_install_or_need_root() {
  local deb=$1
  if [ "${SKIP_DEB_INSTALL:-}" = 1 ]; then
    echo "Not installing $deb: left out, as SKIP_DEB_INSTALL asks"
    exit 0
  fi
  if [ "$(id -u)" -ne 0 ]; then
    echo "FAIL: installing $deb needs root (dpkg -i); make test SKIP_DEB_INSTALL=1 leaves it out" >&2
    exit 1
  fi
}
