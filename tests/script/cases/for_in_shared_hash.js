// The order for-in lists names in when they share a home slot or one whole
// hash, with holes left by deletion and refilled, and over the global object.
function keys(o) { var s = "", k; for (k in o) s += (s ? "," : "") + k; return s; }
// Names that all share one hash: each step appends "aR" or "bI".
function colliding(steps) {
  var names = new Array(); names[0] = "";
  for (var s = 0; s < steps; s++) {
    var next = new Array();
    for (var i = 0; i < names.length; i++) { next[2 * i] = names[i] + "aR"; next[2 * i + 1] = names[i] + "bI"; }
    names = next;
  }
  return names;
}

var o = new Object(); o.i = 1; o.e = 2; o.a = 3; o.m = 4;
print("one home slot: " + keys(o));
delete o.e; o.q = 5;
print("refilled: " + keys(o));
var names = colliding(6), c = new Object(), i;
for (i = 0; i < names.length; i++) c[names[i]] = i;
print("one hash: " + keys(c));
for (i = 0; i < names.length; i += 2) delete c[names[i]];
for (i = 0; i < names.length; i += 4) c[names[i]] = i;
c.z = 0; c[7] = 0;
print("one hash after deletion: " + keys(c));
var g1 = 1, g2 = 2; gx = 3;
print("global: " + keys(this));
