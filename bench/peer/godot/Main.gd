# Main.gd -- builds one synthetic scene and prints the mean wall time of a frame, in ns.
# Arguments (after the engine's own): kind=empty|ticking|tweens|timers count=N warmup=W frames=M
# Output: one line "peer KIND COUNT NS_PER_FRAME", then the engine quits.
extends Node

const Ticker = preload("res://Ticker.gd")
const Restarter = preload("res://Restarter.gd")

var kind = "empty"
var count = 0
var warmup = 120
var frames = 600
var frame = 0
var started_usec = 0

func _ready():
	for arg in OS.get_cmdline_args():
		var kv = arg.split("=")
		if kv.size() != 2:
			continue
		match kv[0]:
			"kind": kind = kv[1]
			"count": count = int(kv[1])
			"warmup": warmup = int(kv[1])
			"frames": frames = int(kv[1])
	for i in range(count):
		match kind:
			"ticking":
				var t = Spatial.new()
				t.set_script(Ticker)
				add_child(t)
			"tweens":
				var s = Spatial.new()
				add_child(s)
				var tw = Tween.new()
				s.add_child(tw)
				tw.interpolate_property(s, "scale", Vector3.ONE, Vector3(2, 2, 2), 1.0,
						Tween.TRANS_QUAD, Tween.EASE_OUT)
				tw.repeat = true
				tw.start()
			"timers":
				var r = Timer.new()
				r.set_script(Restarter)
				r.one_shot = true
				r.wait_time = 0.25 + 0.25 * float(i % 4) / 4.0
				add_child(r)
				r.start()

func _process(_delta):
	frame += 1
	if frame == warmup:
		started_usec = OS.get_ticks_usec()
	elif frame == warmup + frames:
		var ns = float(OS.get_ticks_usec() - started_usec) * 1000.0 / float(frames)
		print("peer %s %d %.1f" % [kind, count, ns])
		get_tree().quit()
