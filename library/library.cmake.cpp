// Anchors the library target while its folder fills up.
